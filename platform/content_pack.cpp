#include "platform/content_pack.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace th {

namespace {

using nlohmann::json;

// Layout: "THP5", then varint-prefixed blocks: the sections, the text tables (each text of a
// kind once), the node streams. Numbers are LEB128 varints, floats their 4 bytes little-endian. The sections
// are pieces of binary JSON values (a count, then each piece's section, member, whether it is an
// element to append to that member, and its value), so a reader takes them a few at a time.
constexpr char kMagic[4] = {'T', 'H', 'P', '5'};

// A section or member larger than this is written as its members or elements, one piece each.
constexpr size_t kPieceBytes = 2048;

// The text tables: node names, render hints, the parts' texts (labels, clicks, sprites, flags,
// clips).
enum TextKind { kNameText, kHintText, kPartText, kTextKinds };

// The node streams: counts and part values, node flags, parents, the references into each
// text table, numbers.
constexpr int kStreams = 4 + kTextKinds;

// Powers of ten of the float tags (tag 0: the float's own bytes follow).
constexpr double kTens[5] = {0, 1, 10, 100, 1000};

// Node flags; the part bits follow the order parts are read in.
constexpr uint32_t kTemplateRoot = 1u << 0;
constexpr uint32_t kActive = 1u << 1;
constexpr uint32_t kRender = 1u << 2;
constexpr uint32_t kLabel = 1u << 3;
constexpr uint32_t kButton = 1u << 4;
constexpr uint32_t kSlider = 1u << 5;
constexpr uint32_t kImage = 1u << 6;
constexpr uint32_t kAnimator = 1u << 7;
constexpr uint32_t kTransform = 1u << 8;
constexpr uint32_t kRect = 1u << 9;
constexpr uint32_t kScroll = 1u << 10;
constexpr uint32_t kSound = 1u << 11;
// Transform values other than the defaults (no offset, no turn, unit scale).
constexpr uint32_t kMoved = 1u << 12;
constexpr uint32_t kTurned = 1u << 13;
constexpr uint32_t kScaled = 1u << 14;
// Button bits.
constexpr uint32_t kInteractable = 1u << 0;
constexpr uint32_t kEnabled = 1u << 1;
constexpr uint32_t kHasArg = 1u << 2;

// Bit for bit, so that a -0 is written rather than taken for the default 0.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Authors' notes ("comment", "_..." members) mean nothing to the game; the pack leaves them out.
void dropNotes(json& j) {
    if (j.is_array()) {
        for (json& e : j) dropNotes(e);
        return;
    }
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end();) {
        if (it.key() == "comment" || it.key().rfind('_', 0) == 0) {
            it = j.erase(it);
        } else {
            dropNotes(*it);
            ++it;
        }
    }
}

class Writer {
public:
    void u(uint64_t v) {
        do {
            uint8_t b = v & 0x7f;
            v >>= 7;
            out_.push_back(static_cast<char>(v ? b | 0x80 : b));
        } while (v);
    }
    void i(int32_t v) { u((static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31)); }
    // Content numbers are mostly short decimals: those go as an integer and a power of ten,
    // which reads back to the very float the JSON gave (an exact quotient of two doubles is
    // correctly rounded, as parsing the decimal is); any other float goes as its 4 bytes.
    void f(float v) {
        for (uint32_t tag = 1; tag <= 4; ++tag) {
            const double k = std::nearbyint(static_cast<double>(v) * kTens[tag]);
            if (std::fabs(k) > 1e9) break;
            const float back = static_cast<float>(k / kTens[tag]);
            if (std::memcmp(&back, &v, 4) != 0) continue;
            const int32_t n = static_cast<int32_t>(k);
            u(static_cast<uint64_t>((static_cast<uint32_t>(n) << 1) ^ static_cast<uint32_t>(n >> 31)) * 5 + tag);
            return;
        }
        u(0);
        char b[4];
        std::memcpy(b, &v, 4);
        out_.append(b, 4);
    }
    void vec(Vec3 v) { f(v.x), f(v.y), f(v.z); }
    void bytes(std::string_view s) { u(s.size()), out_.append(s); }
    std::string& out() { return out_; }

private:
    std::string out_;
};

// The texts of one kind (node names, render hints, the parts' texts), each once, in the order of
// first use. A reference is 0 for the next new text, else how many references back the same
// text was last used: a template's copies repeat their texts in the same rhythm, so the
// distances repeat and compress to a fraction of places in one table, and texts of a kind side
// by side compress better than mixed (content.pack: 29.5 KiB of brotli texts and references
// became 20.9).
class TextTable {
public:
    void text(std::string_view s) {
        const uint32_t ref = count_++;
        auto [it, fresh] = last_.try_emplace(std::string(s), ref);
        if (fresh) texts_.push_back(&it->first);
        refs.u(fresh ? 0 : ref - it->second);
        it->second = ref;
    }
    void writeTable(Writer& out) const {
        out.u(texts_.size());
        for (const std::string* t : texts_) out.bytes(*t);
    }
    Writer refs;

private:
    std::unordered_map<std::string, uint32_t> last_;  // text -> its last reference
    std::vector<const std::string*> texts_;
    uint32_t count_ = 0;
};

// Section values, tag first: JSON's own kinds, with integers as varints (unsigned, or zigzag
// for signed ones, so each comes back as the kind the JSON parser gave) and numbers with a
// fraction as a short decimal where one reads back bit for bit, else their 8 bytes.
enum ValueTag : uint8_t { kNull, kFalse, kTrue, kUnsigned, kSigned, kDecimal, kString, kArray, kObject };

// How deep section values may nest: a damaged pack cannot recurse the reader off its stack.
constexpr int kMaxDepth = 64;

void writeValue(Writer& w, const json& j) {
    auto tag = [&](ValueTag t) { w.out().push_back(static_cast<char>(t)); };
    switch (j.type()) {
        case json::value_t::null: tag(kNull); break;
        case json::value_t::boolean: tag(j.get<bool>() ? kTrue : kFalse); break;
        case json::value_t::number_unsigned: tag(kUnsigned), w.u(j.get<uint64_t>()); break;
        case json::value_t::number_integer: {
            const int64_t v = j.get<int64_t>();
            tag(kSigned), w.u((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
            break;
        }
        case json::value_t::number_float: {
            const double v = j.get<double>();
            tag(kDecimal);
            for (uint32_t t = 1; t <= 4; ++t) {
                const double k = std::nearbyint(v * kTens[t]);
                if (!(std::fabs(k) <= 1e15)) break;
                const double back = k / kTens[t];
                if (std::memcmp(&back, &v, sizeof v) != 0) continue;
                const int64_t n = static_cast<int64_t>(k);
                w.u(((static_cast<uint64_t>(n) << 1) ^ static_cast<uint64_t>(n >> 63)) * 5 + t);
                return;
            }
            w.u(0);
            char b[8];
            std::memcpy(b, &v, 8);
            w.out().append(b, 8);
            break;
        }
        case json::value_t::string: tag(kString), w.bytes(j.get_ref<const std::string&>()); break;
        case json::value_t::array:
            tag(kArray), w.u(j.size());
            for (const json& e : j) writeValue(w, e);
            break;
        case json::value_t::object:
            tag(kObject), w.u(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) w.bytes(it.key()), writeValue(w, *it);
            break;
        default: tag(kNull); break;  // binary and discarded values never come from a content file
    }
}

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool ok() const { return ok_; }
    bool done() const { return at_ == in_.size(); }
    uint64_t u() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= in_.size()) return fail();
            uint8_t b = static_cast<uint8_t>(in_[at_++]);
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return fail();
    }
    int32_t i() {
        uint32_t z = static_cast<uint32_t>(u());
        return static_cast<int32_t>((z >> 1) ^ (0u - (z & 1)));
    }
    float f() {
        const uint64_t word = u();
        if (const uint32_t tag = word % 5; tag != 0) {
            const uint32_t z = static_cast<uint32_t>(word / 5);
            const int32_t n = static_cast<int32_t>((z >> 1) ^ (0u - (z & 1)));
            return static_cast<float>(n / kTens[tag]);
        }
        float v = 0;
        if (in_.size() - at_ < 4) return static_cast<float>(fail());
        std::memcpy(&v, in_.data() + at_, 4);
        at_ += 4;
        return v;
    }
    Vec3 vec() {
        float x = f(), y = f(), z = f();
        return {x, y, z};
    }
    std::string_view bytes() {
        uint64_t n = u();
        if (n > in_.size() - at_) return fail(), std::string_view{};
        std::string_view s = in_.substr(at_, n);
        at_ += n;
        return s;
    }
    std::string_view raw(size_t n) {
        if (n > in_.size() - at_) return fail(), std::string_view{};
        std::string_view s = in_.substr(at_, n);
        at_ += n;
        return s;
    }
    // A count of items that each take at least one byte, so a damaged count cannot ask for more
    // memory than the pack could hold.
    size_t count() {
        uint64_t n = u();
        return n <= in_.size() - at_ ? static_cast<size_t>(n) : static_cast<size_t>(fail());
    }

private:
    uint64_t fail() {
        ok_ = false;
        at_ = in_.size();
        return 0;
    }
    std::string_view in_;
    size_t at_ = 0;
    bool ok_ = true;
};

// Reads one section value; false on damage (the reader is then failed too, or the tag bad).
bool readValue(Reader& r, json& out, int depth = 0) {
    if (depth > kMaxDepth) return false;
    const uint64_t tag = r.u();
    if (!r.ok()) return false;
    switch (tag) {
        case kNull: out = nullptr; return true;
        case kFalse: out = false; return true;
        case kTrue: out = true; return true;
        case kUnsigned: out = r.u(); return r.ok();
        case kSigned: {
            const uint64_t z = r.u();
            out = static_cast<int64_t>((z >> 1) ^ (0 - (z & 1)));
            return r.ok();
        }
        case kDecimal: {
            const uint64_t word = r.u();
            if (const uint64_t t = word % 5; t != 0) {
                const uint64_t z = word / 5;
                const int64_t n = static_cast<int64_t>((z >> 1) ^ (0 - (z & 1)));
                out = static_cast<double>(n) / kTens[t];
                return r.ok();
            }
            std::string_view b = r.raw(8);
            if (!r.ok()) return false;
            double v;
            std::memcpy(&v, b.data(), 8);
            out = v;
            return true;
        }
        case kString: out = std::string(r.bytes()); return r.ok();
        case kArray: {
            out = json::array();
            const size_t n = r.count();
            out.get_ref<json::array_t&>().reserve(n);
            for (size_t k = 0; k < n && r.ok(); ++k) {
                json e;
                if (!readValue(r, e, depth + 1)) return false;
                out.push_back(std::move(e));
            }
            return r.ok();
        }
        case kObject: {
            out = json::object();
            for (size_t n = r.count(); n > 0 && r.ok(); --n) {
                std::string_view key = r.bytes();
                json v;
                if (!r.ok() || !readValue(r, v, depth + 1)) return false;
                out[std::string(key)] = std::move(v);
            }
            return r.ok();
        }
        default: return false;
    }
}

}  // namespace

std::string packContent(const Content& content, const Scene& scene) {
    json sections = content.doc;
    sections.erase("nodes");
    sections.erase("templates");
    dropNotes(sections);

    // Creation order, which in a scene that was only built is slot order; parents come first.
    std::vector<NodeId> nodes = scene.subtree({});
    std::sort(nodes.begin(), nodes.end(), [](NodeId a, NodeId b) { return a.index < b.index; });
    std::unordered_map<uint32_t, uint32_t> order;  // slot -> place in the pack
    for (uint32_t k = 0; k < nodes.size(); ++k) order[nodes[k].index] = k;
    auto place = [&](NodeId id) -> uint64_t { return id.valid() && scene.alive(id) ? order.at(id.index) + 1 : 0; };

    // Each kind of value in a stream of its own: alike bytes side by side compress far better.
    Writer body, flagW, parentW, numW;
    TextTable names, hints, texts;
    flagW.u(nodes.size());  // every node has its flags, so a count larger than the stream is damage
    for (uint32_t k = 0; k < nodes.size(); ++k) {
        const NodeId id = nodes[k];
        const LabelPart* label = scene.label(id);
        const ButtonPart* button = scene.button(id);
        const SliderPart* slider = scene.slider(id);
        const ImagePart* image = scene.image(id);
        const AnimatorPart* animator = scene.animator(id);
        const TransformPart* transform = scene.transform(id);
        const RectPart* rect = scene.rect(id);
        const ScrollPart* scroll = scene.scroll(id);
        const SoundPart* sound = scene.sound(id);
        const std::string& render = scene.renderData(id);
        const bool root = scene.isTemplate(id) && !scene.parent(id).valid();
        uint32_t flags = (root ? kTemplateRoot : 0) | (scene.activeSelf(id) ? kActive : 0) |
                         (render.empty() ? 0 : kRender) | (label ? kLabel : 0) | (button ? kButton : 0) |
                         (slider ? kSlider : 0) | (image ? kImage : 0) | (animator ? kAnimator : 0) |
                         (transform ? kTransform : 0) | (rect ? kRect : 0) | (scroll ? kScroll : 0) |
                         (sound ? kSound : 0);
        if (transform) {
            const TransformPart plain;
            flags |= (sameBits(transform->position, plain.position) ? 0 : kMoved) |
                     (sameBits(transform->rotation, plain.rotation) ? 0 : kTurned) |
                     (sameBits(transform->scale, plain.scale) ? 0 : kScaled);
        }
        flagW.u(flags);
        // The parent as a distance back (0: none), small for siblings' parents.
        const NodeId parent = scene.parent(id);
        parentW.u(parent.valid() ? k - order.at(parent.index) : 0);
        names.text(scene.name(id));
        if (!render.empty()) hints.text(render);
        if (label) texts.text(label->text), numW.f(label->fontSize);
        if (button) {
            body.u((button->interactable ? kInteractable : 0) | (button->enabled ? kEnabled : 0) |
                   (button->arg ? kHasArg : 0));
            texts.text(button->click);
            if (button->arg) body.i(*button->arg);
        }
        if (slider) numW.f(slider->value), numW.f(slider->max);
        if (image) texts.text(image->sprite);
        if (animator) {
            body.u(animator->flags.size());
            for (const auto& [flag, on] : animator->flags) texts.text(flag), body.u(on ? 1 : 0);
        }
        if (flags & kMoved) numW.vec(transform->position);
        if (flags & kTurned) {
            const Quat& q = transform->rotation;
            numW.f(q.w), numW.f(q.x), numW.f(q.y), numW.f(q.z);
        }
        if (flags & kScaled) numW.vec(transform->scale);
        if (rect) numW.vec(rect->position), numW.vec(rect->scale);
        if (scroll) body.u(place(scroll->content)), body.u(scroll->scrolling ? 1 : 0);
        if (sound) texts.text(sound->clip), numW.f(sound->volume);
    }

    Writer out;
    out.out().append(kMagic, sizeof kMagic);
    Writer pieces;
    size_t pieceCount = 0;
    auto piece = [&](const std::string& section, const std::string& member, bool append, const json& j) {
        Writer value;
        writeValue(value, j);
        pieces.bytes(section), pieces.bytes(member), pieces.u(append ? 1 : 0), pieces.bytes(value.out());
        ++pieceCount;
    };
    for (auto sec = sections.begin(); sec != sections.end(); ++sec) {
        // An empty member name would read as the whole section: such a section stays one piece.
        if (!sec->is_object() || sec->contains("") || sec->dump().size() <= kPieceBytes) {
            piece(sec.key(), "", false, *sec);
            continue;
        }
        piece(sec.key(), "", false, json::object());
        for (auto m = sec->begin(); m != sec->end(); ++m) {
            if (!m->is_array() || m->dump().size() <= kPieceBytes) {
                piece(sec.key(), m.key(), false, *m);
                continue;
            }
            piece(sec.key(), m.key(), false, json::array());
            for (const json& e : *m) piece(sec.key(), m.key(), true, e);
        }
    }
    Writer head;
    head.u(pieceCount);
    head.out() += pieces.out();
    out.bytes(head.out());
    for (const TextTable* table : {&names, &hints, &texts}) table->writeTable(out);
    for (Writer* stream : {&body, &flagW, &parentW, &names.refs, &hints.refs, &texts.refs, &numW})
        out.bytes(stream->out());
    return std::move(out.out());
}

struct PackReader::State {
    std::string_view pack;
    Reader pieces{{}};
    size_t left = 0;  // pieces still to read
    json doc = json::object();
};

PackReader::PackReader() = default;
PackReader::~PackReader() = default;

bool PackReader::begin(std::string_view bytes, std::string& error) {
    s_.reset();
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "content pack: not a content pack (or one of another version)";
        return false;
    }
    Reader r(bytes.substr(sizeof kMagic));
    std::string_view sections = r.bytes();
    for (int kind = 0; kind < kTextKinds; ++kind) {
        const size_t textCount = r.count();
        for (size_t k = 0; k < textCount && r.ok(); ++k) r.bytes();
    }
    for (int stream = 0; stream < kStreams; ++stream) r.bytes();
    if (!r.ok() || !r.done()) {
        error = "content pack: damaged (truncated or with bytes past its end)";
        return false;
    }
    auto s = std::make_unique<State>();
    s->pack = bytes;
    s->pieces = Reader(sections);
    s->left = s->pieces.count();
    if (!s->pieces.ok()) {
        error = "content pack: damaged (its sections are truncated)";
        return false;
    }
    s_ = std::move(s);
    return true;
}

PackReader::Progress PackReader::step(size_t maxBytes, Content& out, std::string& error) {
    if (!s_) {
        error = "content pack: nothing to read (begin() was not called or failed)";
        return Progress::Failed;
    }
    State& st = *s_;
    auto damaged = [&](const char* why) {
        error = std::string("content pack: damaged (") + why + ")";
        s_.reset();
        return Progress::Failed;
    };
    size_t read = 0;
    while (st.left > 0 && read < maxBytes) {
        std::string_view section = st.pieces.bytes();
        std::string_view member = st.pieces.bytes();
        const uint64_t append = st.pieces.u();
        std::string_view text = st.pieces.bytes();
        if (!st.pieces.ok() || append > 1) return damaged("its sections are truncated");
        json value;
        Reader in(text);
        if (!readValue(in, value) || !in.done()) return damaged("a section value that cannot be read");
        json* at = &st.doc[std::string(section)];
        if (!member.empty()) {
            if (!at->is_object()) return damaged("a member of a section that is not an object");
            at = &(*at)[std::string(member)];
        }
        if (append) {
            if (!at->is_array()) return damaged("an element of a member that is not an array");
            at->push_back(std::move(value));
        } else {
            *at = std::move(value);
        }
        read += text.size();
        --st.left;
    }
    if (st.left > 0) return Progress::More;
    if (!st.pieces.done()) return damaged("its sections are truncated");
    out.dir.clear();
    out.origins.clear();
    out.doc = std::move(st.doc);
    // The texts and the nodes are read again by buildScene: one copy, kept until the scene is built.
    out.packedNodes.assign(st.pack.data(), st.pack.size());
    s_.reset();
    return Progress::Done;
}

bool unpackContent(std::string_view bytes, Content& out, std::string& error) {
    PackReader reader;
    if (!reader.begin(bytes, error)) return false;
    return reader.step(SIZE_MAX, out, error) == PackReader::Progress::Done;
}

namespace {

bool damagedPack(std::string& error, const char* why) {
    error = std::string("content pack: damaged (") + why + ")";
    return false;
}

// One text table as the builder reads it, with its stream of references.
struct TextsIn {
    std::vector<std::string_view> texts;
    Reader refs{{}};
    size_t next = 0;             // the next new text
    std::vector<uint32_t> used;  // the place of every text referred to so far
    bool bad = false;            // a reference out of range

    std::string_view text() {
        const uint64_t back = refs.u();
        if (back == 0 && next < texts.size()) {
            used.push_back(static_cast<uint32_t>(next));
            return texts[next++];
        }
        if (back != 0 && back <= used.size()) {
            const uint32_t place = used[used.size() - back];
            used.push_back(place);
            return texts[place];
        }
        if (refs.ok()) bad = true;
        return {};
    }
};

}  // namespace

struct PackedSceneBuilder::State {
    TextsIn tables[kTextKinds];
    Reader r{{}}, fr{{}}, pr{{}}, nr{{}};
    std::vector<NodeId> made;
    size_t next = 0;  // the next node to create
    struct Scroll {
        NodeId node;
        uint64_t content;
    };
    std::vector<Scroll> scrolls;

    bool refsOk() const {
        return tables[kNameText].refs.ok() && tables[kHintText].refs.ok() && tables[kPartText].refs.ok();
    }
    bool refsDone() const {
        return tables[kNameText].refs.done() && tables[kHintText].refs.done() && tables[kPartText].refs.done();
    }
    bool badText() const { return tables[kNameText].bad || tables[kHintText].bad || tables[kPartText].bad; }
    bool allOk() const { return r.ok() && fr.ok() && pr.ok() && nr.ok() && refsOk(); }
};

PackedSceneBuilder::PackedSceneBuilder() = default;
PackedSceneBuilder::~PackedSceneBuilder() = default;

bool PackedSceneBuilder::begin(std::string_view pack, std::string& error) {
    s_.reset();
    if (pack.size() < sizeof kMagic || std::memcmp(pack.data(), kMagic, sizeof kMagic) != 0)
        return damagedPack(error, "no pack");
    auto s = std::make_unique<State>();
    Reader head(pack.substr(sizeof kMagic));
    head.bytes();
    for (TextsIn& table : s->tables) {
        table.texts.resize(head.count());
        for (std::string_view& t : table.texts) t = head.bytes();
    }
    s->r = Reader(head.bytes());
    s->fr = Reader(head.bytes());
    s->pr = Reader(head.bytes());
    for (TextsIn& table : s->tables) table.refs = Reader(head.bytes());
    s->nr = Reader(head.bytes());
    if (!head.ok()) return damagedPack(error, "truncated");
    s->made.resize(s->fr.count());
    s_ = std::move(s);
    return true;
}

size_t PackedSceneBuilder::total() const { return s_ ? s_->made.size() : 0; }
size_t PackedSceneBuilder::built() const { return s_ ? s_->next : 0; }

PackedSceneBuilder::Progress PackedSceneBuilder::build(Scene& scene, size_t maxNodes, std::string& error) {
    if (!s_) {
        error = "content pack: nothing to build (begin() was not called or failed)";
        return Progress::Failed;
    }
    State& st = *s_;
    Reader &r = st.r, &fr = st.fr, &pr = st.pr, &nr = st.nr;
    auto fail = [&](const char* why) {
        damagedPack(error, why);
        s_.reset();
        return Progress::Failed;
    };
    auto text = [&]() { return st.tables[kPartText].text(); };

    const size_t stop = st.made.size() - st.next > maxNodes ? st.next + maxNodes : st.made.size();
    for (size_t& k = st.next; k < stop; ++k) {
        const uint64_t flags = fr.u();
        const uint64_t parent = pr.u();
        std::string_view name = st.tables[kNameText].text();
        if (!st.allOk() || st.badText()) break;
        if (parent > k || ((flags & kTemplateRoot) && parent != 0)) return fail("a parent after its child");
        NodeId id = (flags & kTemplateRoot) ? scene.createTemplate(std::string(name))
                                            : scene.create(std::string(name), parent ? st.made[k - parent] : NodeId{});
        st.made[k] = id;
        if (!(flags & kActive)) scene.setActive(id, false);
        if (flags & kRender) scene.setRenderData(id, std::string(st.tables[kHintText].text()));
        if (flags & kLabel) {
            LabelPart p;
            p.text = text();
            p.fontSize = nr.f();
            scene.addLabel(id, std::move(p));
        }
        if (flags & kButton) {
            ButtonPart p;
            const uint64_t bits = r.u();
            p.interactable = bits & kInteractable;
            p.enabled = bits & kEnabled;
            p.click = text();
            if (bits & kHasArg) p.arg = r.i();
            scene.addButton(id, std::move(p));
        }
        if (flags & kSlider) {
            SliderPart p;
            p.value = nr.f();
            p.max = nr.f();
            scene.addSlider(id, p);
        }
        if (flags & kImage) scene.addImage(id, ImagePart{std::string(text())});
        if (flags & kAnimator) {
            AnimatorPart p;
            for (size_t n = r.count(); n > 0 && r.ok(); --n) {
                std::string_view flag = text();
                p.flags.emplace(flag, r.u() != 0);
            }
            scene.addAnimator(id, std::move(p));
        }
        if (flags & kTransform) {
            TransformPart p;
            if (flags & kMoved) p.position = nr.vec();
            if (flags & kTurned) {
                p.rotation.w = nr.f();
                p.rotation.x = nr.f();
                p.rotation.y = nr.f();
                p.rotation.z = nr.f();
            }
            if (flags & kScaled) p.scale = nr.vec();
            scene.addTransform(id, p);
        }
        if (flags & kRect) {
            RectPart p;
            p.position = nr.vec();
            p.scale = nr.vec();
            scene.addRect(id, p);
        }
        if (flags & kScroll) {
            uint64_t content = r.u();
            ScrollPart p;
            p.scrolling = r.u() != 0;
            scene.addScroll(id, p);
            if (content) st.scrolls.push_back({id, content});
        }
        if (flags & kSound) {
            SoundPart p;
            p.clip = text();
            p.volume = nr.f();
            scene.addSound(id, std::move(p));
        }
        if (!st.allOk() || st.badText()) break;
    }
    if (st.badText()) return fail("a text out of range");
    if (!st.allOk()) return fail("truncated");
    if (st.next < st.made.size()) return Progress::More;
    if (!r.done() || !fr.done() || !pr.done() || !st.refsDone() || !nr.done()) return fail("truncated");
    for (const State::Scroll& sc : st.scrolls) {
        if (sc.content > st.made.size()) return fail("a scroll content out of range");
        scene.setScrollContent(sc.node, st.made[sc.content - 1]);
    }
    s_.reset();
    return Progress::Done;
}

bool buildPackedScene(std::string_view pack, Scene& scene, std::string& error) {
    PackedSceneBuilder b;
    if (!b.begin(pack, error)) return false;
    return b.build(scene, SIZE_MAX, error) == PackedSceneBuilder::Progress::Done;
}

}  // namespace th
