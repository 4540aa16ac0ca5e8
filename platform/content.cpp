/*
 * Loads scene content from JSON, builds scene nodes from it, and reports a node's current state as
 * JSON. readContent merges scene.json with the files it includes, while parseContent takes one
 * text; either result goes to buildScene, where Builder creates each node, fills its parts through
 * readPart and readField, and then descends into its children. Scroll targets are queued on the
 * way and resolved last. Errors return false with a message naming the file, which is why
 * top-level nodes carry a file tag through the merge. The JSON build does not undo itself, so a
 * failure leaves the nodes created so far in the scene.
 */
#include "platform/content.hpp"

#include <climits>
#include <cstdio>

#include "platform/content_pack.hpp"
#include "platform/scene_json.hpp"

namespace th {

using nlohmann::json;

namespace {

constexpr const char* kFileMember = "_file";  // which file a merged top-level node came from

// Plain stdio, not iostreams: in the wasm build the stream classes alone pull in the locale
// machinery, a large share of the download.
bool readFile(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // fread returns 0 both at the end of the file and on an error, so only ferror tells a complete
    // read from a broken one. On an error, out may hold the part read so far.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Collects nothing; only there to hear the parser's complaint, which the non-throwing parse()
// does not report.
struct ProblemSax : json::json_sax_t {
    std::string problem;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        problem = ex.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (!problem.empty() && problem[0] == '[') {
            size_t end = problem.find("] ");
            if (end != std::string::npos) problem.erase(0, end + 2);
        }
        // Returning false ends the parse at the first error, so problem holds that one message.
        return false;
    }
};

bool parseDocument(std::string_view text, const std::string& file, json& out, std::string& error) {
    // The arguments mean no callback and no exceptions; bad input comes back as a discarded value
    // instead. The text is parsed a second time only in that case, to get the message.
    out = json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        ProblemSax sax;
        json::sax_parse(text, &sax);
        error = "content " + file + ": bad JSON: " + (sax.problem.empty() ? "unreadable" : sax.problem);
        return false;
    }
    if (!out.is_object()) {
        error = "content " + file + ": the document must be a JSON object";
        return false;
    }
    return true;
}

// Members of from win, and only a pair of objects is merged member by member. Merging {"a": {"y":
// 3}} into {"a": {"x": 1, "y": 2}} gives {"a": {"x": 1, "y": 3}}, whereas an array, a number or a
// null replaces the old value whole.
void deepMerge(json& into, const json& from) {
    for (auto it = from.begin(); it != from.end(); ++it) {
        auto at = into.find(it.key());
        if (at != into.end() && at->is_object() && it->is_object()) {
            deepMerge(*at, *it);
        } else {
            into[it.key()] = *it;
        }
    }
}

// Joins one file to the merged document under two rules: the node and template lists are appended
// in file order, and everything else goes through deepMerge, where a later file overrides an
// earlier one. The nodes are moved out of doc, so the caller must not use it afterwards.
bool mergeFile(json& merged, json&& doc, const std::string& file, Content& out, std::string& error) {
    for (const char* list : {"nodes", "templates"}) {
        auto at = doc.find(list);
        if (at == doc.end()) continue;
        if (!at->is_array()) {
            error = "content " + file + ": \"" + list + "\" must be an array";
            return false;
        }
        json& into = merged[list];
        // Indexing creates a null member the first time a list is met, and this turns it into an
        // empty array to append to.
        if (!into.is_array()) into = json::array();
        for (json& node : *at) {
            // The tag lets Builder name the right file after the lists have been joined. A tag
            // already present is kept, and an entry that is not an object goes through untagged,
            // to be refused by Builder.
            if (node.is_object() && !node.contains(kFileMember)) node[kFileMember] = file;
            into.push_back(std::move(node));
        }
        // The list must be gone before deepMerge runs, because that replaces arrays and would
        // overwrite the nodes collected so far.
        doc.erase(list);
    }
    for (auto top = doc.begin(); top != doc.end(); ++top) {
        if (!top->is_object()) continue;
        // A later file overwrites the entry just as its value wins in the merge, so a member set
        // in two files is credited to the second. Sections that are not objects get no entry.
        for (auto it = top->begin(); it != top->end(); ++it) out.origins[top.key() + "." + it.key()] = file;
    }
    deepMerge(merged, doc);
    return true;
}

// --- node building ---

enum class Kind { Bool, Number, Int, String, Vec };

// One row of a part's table: the JSON member, its expected type and where to store it. The target
// is untyped and readField casts it by kind alone, so a kind paired with the wrong variable type
// would corrupt memory without a compile error.
struct Field {
    const char* key;
    Kind kind;
    void* target;  // bool*, float*, std::optional<int>*, std::string*, Vec3*
};

const char* kindText(Kind k) {
    switch (k) {
        case Kind::Bool: return "a boolean";
        case Kind::Number: return "a number";
        case Kind::Int: return "an integer";
        case Kind::String: return "a string";
        case Kind::Vec: return "an array of 3 numbers";
    }
    return "?";
}

bool readField(const json& v, const Field& f) {
    switch (f.kind) {
        case Kind::Bool:
            if (!v.is_boolean()) return false;
            *static_cast<bool*>(f.target) = v.get<bool>();
            return true;
        case Kind::Number:
            if (!v.is_number()) return false;
            *static_cast<float*>(f.target) = static_cast<float>(v.get<double>());
            return true;
        case Kind::Int: {
            // A number written as 3.0 is parsed as floating point and is refused here. The target
            // is an optional, so a member that is absent stays distinct from one set to 0.
            if (!v.is_number_integer()) return false;
            int64_t i = v.get<int64_t>();
            if (i < INT_MIN || i > INT_MAX) return false;
            *static_cast<std::optional<int>*>(f.target) = static_cast<int>(i);
            return true;
        }
        case Kind::String:
            if (!v.is_string()) return false;
            *static_cast<std::string*>(f.target) = v.get<std::string>();
            return true;
        case Kind::Vec: {
            if (!v.is_array() || v.size() != 3) return false;
            // The three numbers are gathered first and stored together, so a bad third element
            // does not leave a half-changed vector.
            float c[3];
            for (size_t i = 0; i < 3; ++i) {
                if (!v[i].is_number()) return false;
                c[i] = static_cast<float>(v[i].get<double>());
            }
            *static_cast<Vec3*>(f.target) = {c[0], c[1], c[2]};
            return true;
        }
    }
    return false;
}

// Reads a part object against its known fields; `problem` names the offending member.
bool readPart(const json& v, const std::string& part, std::initializer_list<Field> fields, std::string& problem) {
    if (!v.is_object()) {
        problem = "\"" + part + "\" must be an object";
        return false;
    }
    // The loop follows the members present in the JSON, not the table, so a field left out keeps
    // the value its target already had, and a misspelt one is reported instead of ignored. Fields
    // read before a failure stay written, which is why callers add a part only on success.
    for (auto it = v.begin(); it != v.end(); ++it) {
        const Field* f = nullptr;
        for (const Field& candidate : fields) {
            if (it.key() == candidate.key) f = &candidate;
        }
        if (!f) {
            // Notes are allowed inside parts: a member named "comment" or starting with an
            // underscore is skipped. The table is searched first, so a real field of such a name
            // would still be read.
            if (it.key() == "comment" || it.key().rfind('_', 0) == 0) continue;
            problem = "unknown member '" + part + "." + it.key() + "'";
            return false;
        }
        if (!readField(*it, *f)) {
            problem = part + "." + it.key() + " must be " + kindText(f->kind);
            return false;
        }
    }
    return true;
}

// A scroll whose content was given by name, kept until the nodes are built because the target may
// come later in the document. The file is stored too, since by then the build that knew it has
// returned.
struct PendingScroll {
    NodeId node;
    std::string target;
    std::string file;
};

// Holds the state of one buildScene call. It refers to the caller's scene and error text, so both
// must outlive it.
struct Builder {
    Scene& scene;
    std::string& error;
    std::vector<PendingScroll> scrolls;

    // Returns false so that a caller can set the message and leave in one statement.
    bool fail(const std::string& file, const std::string& node, const std::string& problem) {
        error = "content " + file + ": node '" + node + "': " + problem;
        return false;
    }

    // `where` names the node in messages until its own name is known.
    bool build(const json& j, NodeId parent, bool templateRoot, std::string file, const std::string& where) {
        if (!j.is_object()) return fail(file, where, "must be an object");
        // The file is passed by value, so a node's own tag applies to it and its descendants
        // without affecting its siblings. Children normally have no tag and inherit the one passed
        // down.
        if (auto f = j.find(kFileMember); f != j.end() && f->is_string()) file = f->get<std::string>();
        auto nameAt = j.find("name");
        if (nameAt == j.end() || !nameAt->is_string() || nameAt->get_ref<const std::string&>().empty()) {
            return fail(file, where, "needs a non-empty \"name\" string");
        }
        const std::string& name = nameAt->get_ref<const std::string&>();
        // Only the root of a template is made with createTemplate; its descendants are created as
        // ordinary children under it, which is why the recursive call passes false.
        NodeId id = templateRoot ? scene.createTemplate(name) : scene.create(name, parent);
        const json* children = nullptr;
        std::string problem;

        // nlohmann's default object keeps its keys sorted, so parts are added in alphabetical
        // order whatever the order in the file. No branch may count on a part that was written
        // earlier in the JSON.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = *it;
            bool ok = true;
            if (key == "name" || key == "comment" || key.rfind('_', 0) == 0) {
                continue;
            } else if (key == "render") {
                // Stored as JSON text without checking its members, so a mistake inside "render"
                // is not reported here.
                scene.setRenderData(id, v.dump());
            } else if (key == "children") {
                if (!v.is_array()) return fail(file, name, "\"children\" must be an array");
                // Only remembered here, because the remaining keys of this node still have to be
                // read. The pointer stays valid since j is not changed.
                children = &v;
            } else if (key == "active") {
                if (!v.is_boolean()) return fail(file, name, "\"active\" must be a boolean");
                scene.setActive(id, v.get<bool>());
            } else if (key == "label") {
                // The pattern for the parts below: start from the part's defaults, let readPart
                // override what the JSON gives, and add the part only if every member was valid.
                LabelPart p;
                ok = readPart(v, key, {{"text", Kind::String, &p.text}, {"fontSize", Kind::Number, &p.fontSize}},
                              problem);
                if (ok) scene.addLabel(id, std::move(p));
            } else if (key == "button") {
                ButtonPart p;
                ok = readPart(v, key,
                              {{"click", Kind::String, &p.click},
                               {"arg", Kind::Int, &p.arg},
                               {"interactable", Kind::Bool, &p.interactable},
                               {"enabled", Kind::Bool, &p.enabled}},
                              problem);
                if (ok) scene.addButton(id, std::move(p));
            } else if (key == "slider") {
                SliderPart p;
                ok = readPart(v, key, {{"value", Kind::Number, &p.value}, {"max", Kind::Number, &p.max}}, problem);
                if (ok) scene.addSlider(id, std::move(p));
            } else if (key == "image") {
                ImagePart p;
                ok = readPart(v, key, {{"sprite", Kind::String, &p.sprite}}, problem);
                if (ok) scene.addImage(id, std::move(p));
            } else if (key == "sound") {
                SoundPart p;
                ok = readPart(v, key, {{"clip", Kind::String, &p.clip}, {"volume", Kind::Number, &p.volume}}, problem);
                if (ok) scene.addSound(id, std::move(p));
            } else if (key == "animator") {
                // Flag names are free, so there is no table to check them against: each member
                // becomes a flag. That includes "comment" and names with an underscore, which are
                // not skipped here and must be booleans too.
                if (!v.is_object()) return fail(file, name, "\"animator\" must be an object of booleans");
                AnimatorPart p;
                for (auto f = v.begin(); f != v.end(); ++f) {
                    if (!f->is_boolean()) return fail(file, name, "animator." + f.key() + " must be a boolean");
                    p.flags[f.key()] = f->get<bool>();
                }
                scene.addAnimator(id, std::move(p));
            } else if (key == "transform") {
                TransformPart p;
                Vec3 euler;
                ok = readPart(v, key,
                              {{"position", Kind::Vec, &p.position},
                               {"euler", Kind::Vec, &euler},
                               {"scale", Kind::Vec, &p.scale}},
                              problem);
                // The JSON gives angles while the part stores a quaternion, so the conversion has
                // to follow readPart, which fills euler.
                p.rotation = Quat::fromEuler(euler);
                if (ok) scene.addTransform(id, std::move(p));
            } else if (key == "rect") {
                RectPart p;
                ok = readPart(v, key, {{"position", Kind::Vec, &p.position}, {"scale", Kind::Vec, &p.scale}}, problem);
                if (ok) scene.addRect(id, std::move(p));
            } else if (key == "scroll") {
                ScrollPart p;
                std::string target;
                // Works on a copy because the source is const and a null "content" has to be
                // removed: readField accepts only a string for that member. Null, an empty string
                // and an absent member all end up with no target queued.
                json partial = v;
                // The content may be null (no content); a name is resolved once every node exists.
                if (partial.is_object() && partial.contains("content") && partial["content"].is_null())
                    partial.erase("content");
                ok = readPart(partial, key,
                              {{"content", Kind::String, &target}, {"scrolling", Kind::Bool, &p.scrolling}}, problem);
                if (ok) {
                    scene.addScroll(id, p);
                    if (!target.empty()) scrolls.push_back({id, target, file});
                }
            } else {
                // A misspelt part name stops the build instead of yielding a node that silently
                // lacks the part.
                return fail(file, name, "unknown member '" + key + "'");
            }
            if (!ok) return fail(file, name, problem);
        }

        if (children) {
            // Children are built once the parent has all its parts. Until a child's name is known,
            // messages call it by its place, such as "Shop/children[2]" for the third child of a
            // node named Shop.
            for (size_t i = 0; i < children->size(); ++i) {
                if (!build((*children)[i], id, false, file, name + "/children[" + std::to_string(i) + "]"))
                    return false;
            }
        }
        return true;
    }

    // Template nodes look inside their own template first, so a spawned copy scrolls its own copy.
    NodeId resolve(NodeId from, const std::string& target) const {
        // Climbs to the root of the template, then takes the first node in its subtree with the
        // wanted name. If there is none, the search goes on in the scene as it does for an
        // ordinary node.
        if (scene.isTemplate(from)) {
            NodeId root = from;
            while (scene.parent(root).valid()) root = scene.parent(root);
            for (NodeId n : scene.subtree(root)) {
                if (scene.name(n) == target) return n;
            }
        }
        return scene.find(target);
    }

    bool resolveScrolls() {
        // Must run after both lists are built, or a name defined further on would be reported as
        // not existing. The first name that cannot be resolved ends the loop.
        for (const PendingScroll& s : scrolls) {
            NodeId target = resolve(s.node, s.target);
            if (!target.valid())
                return fail(s.file, scene.name(s.node), "scroll content '" + s.target + "' does not exist");
            scene.setScrollContent(s.node, target);
        }
        return true;
    }
};

}  // namespace

// Merges scene.json first and then its includes in the order listed, so an include can override
// scene.json and a later include an earlier one. The directory, document and packed nodes in out
// are replaced only after every file has merged, whereas origins is cleared and refilled along the
// way.
bool readContent(const std::string& dir, Content& out, std::string& error) {
    std::string text;
    std::string path = dir + "/scene.json";
    if (!readFile(path, text)) {
        error = "content scene.json: cannot read " + path;
        return false;
    }
    json doc;
    if (!parseDocument(text, "scene.json", doc, error)) return false;

    out.origins.clear();
    // The names are copied out because doc is moved into the merge before the included files are
    // opened.
    std::vector<std::string> includes;
    if (auto inc = doc.find("include"); inc != doc.end()) {
        if (!inc->is_array()) {
            error = "content scene.json: \"include\" must be an array of file names";
            return false;
        }
        for (const json& name : *inc) {
            if (!name.is_string()) {
                error = "content scene.json: \"include\" must be an array of file names";
                return false;
            }
            includes.push_back(name.get<std::string>());
        }
    }

    json merged = json::object();
    if (!mergeFile(merged, std::move(doc), "scene.json", out, error)) return false;
    for (const std::string& file : includes) {
        std::string incPath = dir + "/" + file;
        if (!readFile(incPath, text)) {
            error = "content " + file + ": cannot read " + incPath + " (listed in scene.json \"include\")";
            return false;
        }
        json part;
        if (!parseDocument(text, file, part, error)) return false;
        // Includes go one level deep, which also rules out files that include each other in a
        // circle.
        if (part.contains("include")) {
            error = "content " + file + ": only scene.json may list includes";
            return false;
        }
        if (!mergeFile(merged, std::move(part), file, out, error)) return false;
    }
    out.dir = dir;
    out.doc = std::move(merged);
    // Packed nodes left from an earlier load would take precedence in buildScene and hide the
    // document just read.
    out.packedNodes.clear();
    return true;
}

// Takes a single document with no directory behind it, so an "include" member is not followed. The
// empty dir makes later messages give "<text>" as the file.
bool parseContent(std::string_view text, Content& out, std::string& error) {
    json doc;
    if (!parseDocument(text, "<text>", doc, error)) return false;
    out.dir.clear();
    out.doc = std::move(doc);
    out.origins.clear();
    out.packedNodes.clear();
    return true;
}

// Looks up the file that last set section.member. A member with no entry is credited to
// scene.json, or to "<text>" when the content came from parseContent.
std::string Content::fileOf(std::string_view section, std::string_view member) const {
    std::string key;
    key.append(section).append(".").append(member);
    if (auto it = origins.find(key); it != origins.end()) return it->second;
    return dir.empty() ? "<text>" : "scene.json";
}

bool buildScene(const Content& content, Scene& scene, std::string& error) {
    // Packed nodes, when present, are used instead of the JSON document, which is then not looked
    // at.
    if (!content.packedNodes.empty()) return buildPackedScene(content.packedNodes, scene, error);
    const std::string file = content.dir.empty() ? "<text>" : "scene.json";
    if (!content.doc.is_object()) {
        error = "content " + file + ": the document must be a JSON object";
        return false;
    }
    // One Builder serves both lists, so scrolls queued by nodes and by templates are resolved
    // together at the end.
    Builder b{scene, error, {}};
    for (const char* list : {"nodes", "templates"}) {
        auto at = content.doc.find(list);
        if (at == content.doc.end()) continue;
        if (!at->is_array()) {
            error = "content " + file + ": \"" + list + "\" must be an array";
            return false;
        }
        bool templ = std::string_view(list) == "templates";
        for (size_t i = 0; i < at->size(); ++i) {
            // The empty parent makes each entry a root. Its position, such as "nodes[0]", stands
            // in for the name in messages until the name has been read.
            if (!b.build((*at)[i], {}, templ, file, std::string(list) + "[" + std::to_string(i) + "]")) return false;
        }
    }
    return b.resolveScrolls();
}

// Describes a node as it is now, with members only for the parts it has, so a missing key means a
// missing part. A node that is no longer alive gives null, not an empty object.
json nodeState(const Scene& scene, NodeId id) {
    if (!scene.alive(id)) return nullptr;
    json s = {
        {"node", scene.name(id)}, {"active", scene.activeSelf(id)}, {"activeInHierarchy", scene.activeInHierarchy(id)}};
    if (const LabelPart* p = scene.label(id)) {
        s["text"] = p->text;
        s["fontSize"] = jsonNumber(p->fontSize);
    }
    if (const ButtonPart* p = scene.button(id)) {
        s["interactable"] = p->interactable;
        s["enabled"] = p->enabled;
        s["click"] = p->click;
        // Written only when set, so a button without an argument differs from one whose argument
        // is 0.
        if (p->arg) s["arg"] = *p->arg;
    }
    if (const SliderPart* p = scene.slider(id)) {
        s["value"] = jsonNumber(p->value);
        s["max"] = jsonNumber(p->max);
    }
    if (const ImagePart* p = scene.image(id)) s["sprite"] = p->sprite;
    if (const AnimatorPart* p = scene.animator(id)) {
        // Starting from an explicit object makes an animator without flags read as {} and not as
        // null.
        json flags = json::object();
        for (const auto& [flag, on] : p->flags) flags[flag] = on;
        s["animator"] = std::move(flags);
    }
    if (scene.transform(id)) {
        // "position" is in world space, while "localPosition" and "scale" are the node's local
        // values. The rotation is given as angles, the form the content files use too.
        s["position"] = jsonVec(scene.worldPosition(id));
        s["localPosition"] = jsonVec(scene.localPosition(id));
        s["rotation"] = jsonVec(scene.eulerAngles(id));
        s["scale"] = jsonVec(scene.localScale(id));
    }
    if (scene.rect(id)) {
        s["rectPosition"] = jsonVec(scene.rectPosition(id));
        s["rectScale"] = jsonVec(scene.rectScale(id));
    }
    if (const ScrollPart* p = scene.scroll(id)) {
        // The target may have been removed since the scroll was set up, so its name is read only
        // while it is alive; otherwise the member is null, the same as for a scroll with no
        // content.
        s["content"] = scene.alive(p->content) ? json(scene.name(p->content)) : json(nullptr);
        s["scrolling"] = p->scrolling;
    }
    if (const SoundPart* p = scene.sound(id)) {
        s["clip"] = p->clip;
        s["volume"] = jsonNumber(p->volume);
        s["plays"] = p->plays;
    }
    return s;
}

}  // namespace th
