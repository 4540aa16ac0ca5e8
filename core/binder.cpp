/*
 * Fills the fields of a MainScript from parsed content, turning node names into checked handles
 * and JSON values into typed fields. ControllerBinding::step drives MainScript::reflect with a
 * ControllerBinder, which gives records and components to a RecordBinder; both rely on bindRef for
 * handles and readScalar for plain values. The first error is kept and later visits return at
 * once. When a pass gets through reflect without pausing, finishSections looks for members that no
 * field took, and checkButtons then walks the node lists. Passes resume by field position, so
 * reflect must visit the fields in the same order each time.
 */
#include "core/binder.hpp"

#include <climits>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "construction/spawn_sc.hpp"
#include "core/main_script.hpp"
#include "core/operations.hpp"
#include "tapping/tap_visual_sc.hpp"

namespace th::binding {

namespace {

using nlohmann::json;

// ----- settings: which fields the content may set, declared once in the fields headers -----

template <class T>
constexpr bool kSettable = std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;

// Collects the name only; the value is read later, when reflect reaches the field. The assertion
// stops the build when a fields header lists a setting that is neither arithmetic nor a string.
#define TH_SETTING_NAME(name)                                                           \
    static_assert(kSettable<decltype(MainScript::name)>, #name " cannot be a setting"); \
    names.insert(#name);

// The set is filled on the first call and shared afterwards. A MainScript scalar whose name is not
// in it is skipped without being marked as taken, so content that tries to set it gets the unknown
// member error from finishSections.
const std::set<std::string, std::less<>>& settableFields() {
    static const std::set<std::string, std::less<>> kNames = [] {
        std::set<std::string, std::less<>> names;
        TH_CORE_SETTINGS(TH_SETTING_NAME)
        TH_CONSTRUCTION_SETTINGS(TH_SETTING_NAME)
        TH_TAPPING_SETTINGS(TH_SETTING_NAME)
        TH_OFFLINE_SETTINGS(TH_SETTING_NAME)
        TH_REWARDS_SETTINGS(TH_SETTING_NAME)
        TH_ADS_SETTINGS(TH_SETTING_NAME)
        TH_PRESENTATION_SETTINGS(TH_SETTING_NAME)
        return names;
    }();
    return kNames;
}

#undef TH_SETTING_NAME

// Settings the engine reads rather than a field.
constexpr const char* kFixedStep = "fixedStep";

// Members any content object may carry for its authors.
bool isNote(const std::string& key) { return key == "comment" || key.rfind('_', 0) == 0; }

// ----- values -----

template <class T>
const char* kindText() {
    // bool comes first because it is itself an integral type and would otherwise be described as
    // an integer. The text completes messages of the form "x must be ...".
    if constexpr (std::is_same_v<T, bool>) return "a boolean";
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 4) return "a 32-bit integer";
    else if constexpr (std::is_integral_v<T>) return "an integer";
    else if constexpr (std::is_floating_point_v<T>) return "a number";
    else if constexpr (std::is_same_v<T, std::string>) return "a string";
    else if constexpr (std::is_same_v<T, Vec3>) return "an array of 3 numbers";
    else return "a value of another kind";
}

// Converts by the type of the field and is strict about the JSON kind: 3.0 is refused for an
// integer field, and 1 for a boolean. On false, `out` is left as it was and the caller words the
// error, usually with kindText.
template <class T>
bool readScalar(const json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) return false;
        int64_t v = j.get<int64_t>();
        // An unsigned value above INT64_MAX turns negative in v. 9223372036854775808 would become
        // the lowest int64_t and pass the range test of a 64-bit signed field, so it is refused
        // before v is looked at.
        if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return false;
        // Refuses values that the cast below would change: 2147483648 fails for a 32-bit signed
        // field instead of wrapping to a negative number.
        if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            v > static_cast<int64_t>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Integers count as numbers here, so content may write 2 for a floating-point field.
        if (!j.is_number()) return false;
        out = static_cast<T>(j.get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vec3>) {
        // The size test has to come before the indexing, because operator[] on a const array does
        // not check its bounds.
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) return false;
        out = Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    } else {
        // Other types still compile, so reflect may list them. In a record such a field is passed
        // over while the content leaves it out, and is an error once the content names it.
        return false;
    }
    return true;
}

// Effects spawned at run time read their presets from "components" under their class name
// (construction/construction_steps.cpp); the binder only checks them, so a misspelt preset fails
// at load instead of being ignored at the first build.
template <class Fx>
bool checkPresets(const json& j, const std::set<std::string, std::less<>>& names, const std::string& where,
                  std::string& error) {
    // Here and below, the comma expression stores the message first and then yields false as the
    // result.
    if (!j.is_object()) return error = where + " must be an object", false;
    // Receives the values and is dropped on return. Reading into a real Fx takes each field's type
    // from the class itself, so no second table of types has to be kept in step.
    Fx scratch;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (isNote(it.key())) continue;
        // Checked before reflect runs, so a field that reflect visits but the preset list leaves
        // out is still refused.
        if (!names.count(it.key())) return error = where + ": unknown member '" + it.key() + "'", false;
        bool read = false;
        const char* kind = "";
        // reflect cannot be asked for one field, so it visits them all for each member and the
        // visitor acts only where the name matches.
        auto visit = [&](const char* name, auto& field) {
            using T = std::remove_cvref_t<decltype(field)>;
            // Presets are limited to arithmetic and string fields; a field of another type never
            // sets `read`.
            if constexpr (kSettable<T>) {
                if (it.key() == name) read = readScalar(*it, field), kind = kindText<T>();
            }
        };
        scratch.reflect(visit);
        if (!read) return error = where + "." + it.key() + " must be " + kind, false;
    }
    return true;
}

// Each name is checked against its class, so a misspelt preset fails to compile.
#define TH_SPAWN_PRESET(name) (void(sizeof(SpawnSC::name)), #name),
// sizeof does not evaluate its operand, so naming the member needs no object. The inner comma
// leaves the name as text, and the trailing one separates the entries of the set's initializer
// list.
#define TH_SPAWN_SIZE_PRESET(name) (void(sizeof(SpawnSizeSC::name)), #name),
// This list carries a type and an initial value with each name; only the name is needed here.
#define TH_TAP_VISUAL_PRESET(type, name, initial) #name,
const std::set<std::string, std::less<>> kSpawnPresets = {TH_SPAWN_SC_PRESETS(TH_SPAWN_PRESET)};
const std::set<std::string, std::less<>> kSpawnSizePresets = {TH_SPAWN_SIZE_SC_PRESETS(TH_SPAWN_SIZE_PRESET)};
const std::set<std::string, std::less<>> kTapVisualPresets = {TH_TAP_VISUAL_SC_SETTINGS(TH_TAP_VISUAL_PRESET)};
#undef TH_SPAWN_PRESET
#undef TH_SPAWN_SIZE_PRESET
#undef TH_TAP_VISUAL_PRESET

// Binds one handle: the node must exist and carry the part the handle's kind needs. The handle
// takes its field's name first, so a later misuse can say which field it was.
template <class Ref>
bool bindRef(Scene& scene, const NodeResolver& nodes, const std::string& nodeName, Ref& ref,
             const std::string& fieldPath, std::string& error) {
    ref.setFieldName(internFieldName(fieldPath));
    NodeId id;
    // Template handles have their own lookup because NodeResolver passes over templates when it
    // matches the first name. The name goes to findTemplate whole, without being split at slashes
    // here.
    if constexpr (std::is_same_v<Ref, TemplateRef>) {
        id = scene.findTemplate(nodeName);
        if (!id.valid()) error = "no template named '" + nodeName + "'";
    } else {
        // On an invalid id, resolve has already written the reason to `error`.
        id = nodes.resolve(nodeName, error);
    }
    if (!id.valid()) return false;
    // Tested before the handle is assigned, so after a failure `ref` has been given its field name
    // but has not been bound to the unsuitable node.
    if (!nodeHasParts(scene, id, Ref::kNeeds)) {
        error = "node '" + nodeName + "' is not a " + Ref::kKind;
        return false;
    }
    ref = Ref(scene, id);
    return true;
}

// Fills a record or component from its content object: handles by the node names given,
// values where given (otherwise the declared defaults stay). Unknown members are errors, so a
// misspelt field cannot silently keep its default.
class RecordBinder {
public:
    // `where` names the object in messages ("house1.json: groups.Build_1_Class_Box[3]"),
    // `owner` its fields in misuse reports ("MainScript.Build_1_Class_Box[3]").
    RecordBinder(Scene& scene, const NodeResolver& nodes, const json& j, std::string where, std::string owner,
                 Timeline& timeline)
        : scene_(scene),
          nodes_(nodes),
          j_(j),
          where_(std::move(where)),
          owner_(std::move(owner)),
          timeline_(timeline) {}

    // Called by the record's reflect once per field. Handles and owned components are required,
    // while arrays and plain values are optional and keep their defaults when absent.
    template <class T>
    void operator()(const char* name, T& field) {
        if (!ok()) return;
        // Recorded before any lookup, so finish can tell members that belong to a field from
        // misspelt ones.
        seen_.insert(name);
        const std::string path = owner_ + "." + name;
        // On a JSON value that is not an object, find returns end(), so a required field reports a
        // missing member and optional ones pass. finish then reports the wrong kind.
        auto it = j_.find(name);
        if constexpr (kIsRef<T>) {
            // bindRef sets the name too, but the two returns below leave before it is called.
            field.setFieldName(internFieldName(path));
            if (it == j_.end())
                return fail(std::string("missing member '") + name + "' (the name of a " + T::kKind + " node)");
            if (!it->is_string()) return fail(std::string(name) + " must be a node name");
            std::string why;
            if (!bindRef(scene_, nodes_, it->template get<std::string>(), field, path, why))
                return fail(std::string(name) + ": " + why);
            spend();
        } else if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Elem;
            if (it == j_.end()) return;
            if (!it->is_array()) return fail(std::string(name) + " must be an array");
            // Content replaces a default list instead of adding to it. If an item fails, the items
            // read before it stay in the field.
            field.clear();
            for (size_t i = 0; i < it->size(); ++i) {
                E e{};
                const json& item = (*it)[i];
                std::string at = std::string(name) + "[" + std::to_string(i) + "]";
                if constexpr (kIsRef<E>) {
                    std::string why;
                    if (!item.is_string()) return fail(at + " must be a node name");
                    if (!bindRef(scene_, nodes_, item.template get<std::string>(), e, owner_ + "." + at, why))
                        return fail(at + ": " + why);
                    // Only handles count towards the budget; plain values in arrays are free.
                    spend();
                } else if (!readScalar(item, e)) {
                    return fail(at + " must be " + kindText<E>());
                }
                field.push_back(std::move(e));
            }
        } else if constexpr (IsUniquePtr<T>::value) {
            using E = typename IsUniquePtr<T>::Elem;
            if (it == j_.end() || !it->is_object())
                return fail(std::string(name) + " must be an object with a \"node\"");
            // A fresh component replaces whatever the field held. Its node is bound first, and
            // then its other members through a nested RecordBinder.
            field = std::make_unique<E>(timeline_);
            auto nodeIt = it->find("node");
            if (nodeIt == it->end() || !nodeIt->is_string())
                return fail(std::string(name) + ": \"node\" must be a node name");
            std::string why;
            if (!bindRef(scene_, nodes_, nodeIt->template get<std::string>(), field->node, path + ".node", why))
                return fail(std::string(name) + ": " + why);
            // finish treats a member that reflect did not visit as unknown, so "node", already
            // bound above, is removed from a copy. `inner` keeps a reference to `rest`, which
            // therefore has to be declared before it.
            json rest = *it;
            rest.erase("node");
            RecordBinder inner(scene_, nodes_, rest, where_ + "." + name, path, timeline_);
            // Passes on the same counter, so handles inside the component count towards the pass
            // that is running.
            inner.countInto(spent_);
            field->reflect(inner);
            if (!inner.finish()) {
                // The inner message already begins with its full location, so it is copied as it
                // is instead of going through fail, which would add a second prefix.
                if (error_.empty()) error_ = inner.error();
            }
        } else if constexpr (HasReflect<T>::value) {
            // nested components are not used inside records
        } else {
            if (it == j_.end()) return;
            if (!readScalar(*it, field)) return fail(std::string(name) + " must be " + kindText<T>());
        }
    }

    // Call after reflect, once seen_ holds the name of each visited field. Called earlier, it
    // would report valid members as unknown.
    bool finish() {
        if (!ok()) return false;
        // Has to come before the loop, since key() throws on an iterator that does not belong to
        // an object.
        if (!j_.is_object()) {
            fail("must be an object");
            return false;
        }
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            if (isNote(it.key())) continue;
            if (!seen_.count(it.key())) {
                fail("unknown member '" + it.key() + "'");
                return false;
            }
        }
        return true;
    }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Counts each handle bound into `spent`, the measure of a binding pass's work.
    void countInto(size_t* spent) { spent_ = spent; }

private:
    void fail(const std::string& why) {
        // Keeps the first failure; after it, ok() turns the remaining visits into no-ops.
        if (error_.empty()) error_ = where_ + ": " + why;
    }
    void spend() {
        if (spent_) ++*spent_;
    }
    // Null until countInto is called, in which case spend does nothing.
    size_t* spent_ = nullptr;
    Scene& scene_;
    const NodeResolver& nodes_;
    // A reference, not a copy: the JSON has to outlive the binder.
    const json& j_;
    std::string where_;
    std::string owner_;
    Timeline& timeline_;
    std::set<std::string, std::less<>> seen_;
    std::string error_;
};

// Binds the controller's own fields (see bindController).
class ControllerBinder {
public:
    ControllerBinder(const Content& content, Scene& scene, const NodeResolver& nodes, Timeline& timeline)
        : content_(content), scene_(scene), nodes_(nodes), timeline_(timeline) {}

    // Each pass visits every field again; a pass binds from where the last one stopped until it
    // has spent `budget` units (a field, a group record, a handle of an array), then stops at a
    // field or record boundary.
    void beginPass(size_t budget) {
        // Resets only what belongs to one pass. The resume position, taken_ and error_ carry over,
        // since finishSections needs the names taken in all the passes.
        budget_ = budget;
        spent_ = 0;
        field_ = 0;
        paused_ = false;
    }
    bool paused() const { return paused_; }

    template <class T>
    void operator()(const char* name, T& field) {
        if (!error_.empty() || paused_) return;
        // Counted even for fields that are then skipped, so an index means the same field in each
        // pass. With a budget of 2 and plain fields, the first pass binds 0 and 1 and pauses at 2;
        // the next pass returns early for 0 and 1 and starts at 2.
        const size_t index = field_++;
        if (index < resumeField_) return;
        if (spent_ >= budget_) {
            paused_ = true;
            resumeField_ = index;
            return;
        }
        // Read before the two lines below overwrite the resume position. Only the field where the
        // last pass stopped can start past record 0.
        const size_t firstRecord = index == resumeField_ ? resumeRecord_ : 0;
        resumeField_ = index;
        resumeRecord_ = 0;
        ++spent_;
        const std::string n(name);
        const std::string path = "MainScript." + n;
        if constexpr (kIsRef<T>) {
            // The handle gets its name for misuse reports but no node, and no node called Spawner
            // is demanded of the content.
            if (n == "Spawner") {  // set at run time by construction
                field.setFieldName(internFieldName(path));
                return;
            }
            std::string why;
            // The field's own name is the node name. Messages start with ": " or with a space and
            // a file name, because step puts "content" in front of them.
            if (!bindRef(scene_, nodes_, n, field, path, why)) error_ = ": " + path + ": " + why;
        } else if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Elem;
            if constexpr (kIsRef<E>) {
                const json* arr = member("arrays", n);
                // Unlike a group, a handle array must be present, even if it is empty.
                if (!arr) return fail("arrays", n, "arrays: missing member '" + n + "' (node names for " + path + ")");
                if (!arr->is_array()) return fail("arrays", n, "arrays." + n + " must be an array of node names");
                field.clear();
                for (size_t i = 0; i < arr->size(); ++i) {
                    E e;
                    std::string at = n + "[" + std::to_string(i) + "]";
                    std::string why;
                    if (!(*arr)[i].is_string()) return fail("arrays", n, "arrays." + at + " must be a node name");
                    if (!bindRef(scene_, nodes_, (*arr)[i].template get<std::string>(), e, "MainScript." + at, why))
                        return fail("arrays", n, "arrays." + at + ": " + why);
                    field.push_back(e);
                    // There is no pause inside a handle array. A long one can run past the budget,
                    // and the pass then stops at the next field.
                    ++spent_;
                }
            } else if constexpr (HasReflect<E>::value) {
                const json* groups = member("groups", n);
                if (!groups) return;  // a house with no groups yet
                if (!groups->is_array()) return fail("groups", n, "groups." + n + " must be an array");
                // Done only when starting at record 0, since clearing on a resumed pass would
                // throw away records already bound. Sizing the vector at once also means that
                // binding later records does not move earlier ones.
                if (firstRecord == 0) {
                    field.clear();
                    field.resize(groups->size());
                }
                for (size_t i = firstRecord; i < groups->size(); ++i) {
                    // With a budget of 3 and five records without handles, a pass that begins at
                    // this field spends one unit on the field, binds records 0 and 1, and pauses
                    // with resumeRecord_ at 2. The next pass pays for the field again and binds
                    // records 2 and 3.
                    if (spent_ >= budget_) {
                        paused_ = true;
                        resumeRecord_ = i;
                        return;
                    }
                    ++spent_;
                    std::string at = n + "[" + std::to_string(i) + "]";
                    RecordBinder b(scene_, nodes_, (*groups)[i],
                                   std::string(" ") + content_.fileOf("groups", n) + ": groups." + at,
                                   "MainScript." + at, timeline_);
                    // Handles inside the record add to spent_ as well, so a single record can take
                    // the count past the budget; the test above notices before the next record.
                    b.countInto(&spent_);
                    field[i].reflect(b);
                    if (!b.finish()) {
                        error_ = b.error();
                        return;
                    }
                }
            }
        } else if constexpr (HasReflect<T>::value) {
            const json* comp = member("components", n);
            // An absent component is bound as an empty object: its values keep their defaults, and
            // a handle it needs is reported as missing. It is static because the RecordBinder
            // holds a reference to it.
            static const json kEmpty = json::object();
            RecordBinder b(scene_, nodes_, comp ? *comp : kEmpty,
                           std::string(" ") + content_.fileOf("components", n) + ": components." + n, path, timeline_);
            field.reflect(b);
            if (!b.finish()) error_ = b.error();
        } else if constexpr (kSettable<T>) {
            if (!settableFields().count(n)) return;
            const json* s = member("settings", n);
            // An absent setting keeps the value the field already has.
            if (s && !readScalar(*s, field)) fail("settings", n, "settings." + n + " must be " + kindText<T>());
        }
    }

    // Every member of the sections must have been something the controller took.
    bool finishSections(EngineSettings& engine) {
        // Meant for after the last pass, because taken_ is incomplete until reflect has reached
        // the end. An earlier binding error also comes out here as false, so step needs just one
        // failure path.
        if (!error_.empty()) return false;
        const json& doc = content_.doc;
        for (const char* section : {"arrays", "groups", "components", "settings"}) {
            auto sec = doc.find(section);
            if (sec == doc.end()) continue;
            if (!sec->is_object()) {
                error_ = std::string(" scene.json: \"") + section + "\" must be an object";
                return false;
            }
            for (auto it = sec->begin(); it != sec->end(); ++it) {
                const std::string& key = it.key();
                if (isNote(key) || taken_.count(std::string(section) + "." + key)) continue;
                // These names are not taken by a controller field, so they would count as unknown.
                // Their presets are checked here but not stored.
                if (std::string_view(section) == "components" &&
                    (key == "SpawnSC" || key == "SpawnSizeSC" || key == "TapVisualSC")) {
                    std::string why;
                    std::string where = std::string(" ") + content_.fileOf(section, key) + ": components." + key;
                    bool ok = key == "SpawnSC" ? checkPresets<SpawnSC>(*it, kSpawnPresets, where, why)
                              : key == "SpawnSizeSC"
                                  ? checkPresets<SpawnSizeSC>(*it, kSpawnSizePresets, where, why)
                                  : checkPresets<TapVisualSettings>(*it, kTapVisualPresets, where, why);
                    if (!ok) return error_ = why, false;
                    continue;
                }
                if (std::string_view(section) == "settings" && key == kFixedStep) {
                    if (!it->is_number() || it->get<double>() <= 0) {
                        fail(section, key, "settings.fixedStep must be a positive number of seconds");
                        return false;
                    }
                    // Written as soon as it is read, so the call can still fail on a later setting
                    // after `engine` has changed. Without the member, the caller's value stays.
                    engine.fixedStep = it->get<double>();
                    continue;
                }
                fail(section, key, std::string(section) + ": unknown member '" + key + "'");
                return false;
            }
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    // Looks up a member and marks it as taken, even if its value later proves to be of the wrong
    // kind. The pointer refers into the content's document. A section that is absent or not an
    // object gives null.
    const json* member(const char* section, const std::string& name) {
        const json& doc = content_.doc;
        auto sec = doc.find(section);
        if (sec == doc.end() || !sec->is_object()) return nullptr;
        auto it = sec->find(name);
        if (it == sec->end()) return nullptr;
        taken_.insert(std::string(section) + "." + name);
        return &*it;
    }
    void fail(const char* section, const std::string& name, const std::string& why) {
        if (error_.empty()) error_ = std::string(" ") + content_.fileOf(section, name) + ": " + why;
    }
    const Content& content_;
    Scene& scene_;
    const NodeResolver& nodes_;
    Timeline& timeline_;
    // Keys have the form "section.name", so a name taken from "groups" does not excuse the same
    // name under "settings".
    std::set<std::string, std::less<>> taken_;
    std::string error_;
    // The budget, the units spent and the index of the next field to be visited, all set again by
    // beginPass.
    size_t budget_ = SIZE_MAX, spent_ = 0, field_ = 0;
    size_t resumeField_ = 0, resumeRecord_ = 0;  // where the next pass starts
    bool paused_ = false;
};

// Every button must name an operation that exists, with an argument where it takes one. The
// content's node tree is walked rather than the scene so the message can name the file.
bool checkButtons(const json& nodes, const std::string& inherited, std::string& error) {
    // An absent or differently shaped list counts as having no buttons; only the buttons found are
    // judged.
    if (!nodes.is_array()) return true;
    for (const json& n : nodes) {
        if (!n.is_object()) continue;
        std::string file = inherited;
        // A node's own "_file" applies to it and its descendants until a deeper node names
        // another, so the message points to the nearest file.
        if (auto f = n.find("_file"); f != n.end() && f->is_string()) file = f->get<std::string>();
        auto b = n.find("button");
        if (b != n.end() && b->is_object()) {
            auto click = b->find("click");
            // A button with no click, or an empty one, calls nothing and passes.
            if (click != b->end() && click->is_string() && !click->get_ref<const std::string&>().empty()) {
                const std::string& op = click->get_ref<const std::string&>();
                const std::string name = n.value("name", std::string("?"));
                const Operation* found = findOperation(op);
                if (!found) {
                    error = "content " + file + ": button '" + name + "' calls unknown operation '" + op + "'";
                    return false;
                }
                // Fails both ways: an argument that is missing where the operation takes one, and
                // one given where it takes none. Only its presence is tested, not its type.
                if (found->takesArg != b->contains("arg")) {
                    error = "content " + file + ": button '" + name + "': operation '" + op + "' " +
                            (found->takesArg ? "takes an int argument (\"arg\")" : "takes no argument");
                    return false;
                }
            }
        }
        if (auto c = n.find("children"); c != n.end() && !checkButtons(*c, file, error)) return false;
    }
    return true;
}

}  // namespace

NodeResolver::NodeResolver(const Scene& scene) : scene_(scene) {}

// The first part must match exactly one node outside the templates; each later part is looked up
// among the children of the node before it. For "A/B/c", the scene's index finds A, then B is
// sought under A and c under B. A name without a slash ends after the first step.
NodeId NodeResolver::resolve(std::string_view path, std::string& error) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // The scene's own index by name; templates are never bound by name.
    NodeId only;
    // The loop goes on past a second match so that the message can give the full number.
    int count = 0;
    for (NodeId id : scene_.named(first)) {
        if (scene_.isTemplate(id)) continue;
        only = id;
        ++count;
    }
    if (count == 0) {
        error = "no node named '" + std::string(first) + "'";
        return {};
    }
    if (count > 1) {
        error =
            "node name '" + std::string(first) + "' is used by " + std::to_string(count) + " nodes; it must be unique";
        return {};
    }
    NodeId at = only;
    while (slash != std::string_view::npos) {
        size_t next = path.find('/', slash + 1);
        // In "A/B/c" the slashes are at 1 and 3, so the first part taken here starts at 2 with
        // length 3 - 1 - 1 = 1, which is "B". For the last part there is no next slash and the
        // rest of the path is used.
        std::string_view part =
            path.substr(slash + 1, next == std::string_view::npos ? std::string_view::npos : next - slash - 1);
        NodeId found;
        // The first child with the name wins; unlike the first part, a repeated name among
        // siblings is not reported.
        for (NodeId c : scene_.children(at))
            if (scene_.name(c) == part) {
                found = c;
                break;
            }
        if (!found.valid()) {
            error = "node '" + scene_.name(at) + "' has no child named '" + std::string(part) + "'";
            return {};
        }
        at = found;
        slash = next;
    }
    return at;
}

// `binder` keeps a reference to `nodes`, so `nodes` must stay declared first and a State must not
// be copied or moved. Holding it through a unique_ptr keeps its address fixed.
struct ControllerBinding::State {
    State(const Content& content, Scene& scene, Timeline& timeline)
        : nodes(scene), binder(content, scene, nodes, timeline) {}
    NodeResolver nodes;
    ControllerBinder binder;
};

ControllerBinding::ControllerBinding(const Content& content, Scene& scene, Timeline& timeline, MainScript& game)
    : content_(content), game_(game), s_(std::make_unique<State>(content, scene, timeline)) {}

// Defined here, where State is complete, because the unique_ptr in the header cannot delete an
// incomplete type.
ControllerBinding::~ControllerBinding() = default;

ControllerBinding::Progress ControllerBinding::step(size_t budget, EngineSettings& engine, std::string& error) {
    // s_ is released when the binding ends, whether it succeeded or failed, so a further call gets
    // this error instead of binding again.
    if (!s_) {
        error = "the binding has ended";
        return Progress::Failed;
    }
    ControllerBinder& binder = s_->binder;
    binder.beginPass(budget);
    game_.reflect(binder);
    // The sections are checked only once no field is left; before that, members of fields still
    // waiting would look unknown.
    if (binder.error().empty() && binder.paused()) return Progress::More;
    bool ok = binder.finishSections(engine);
    // Copied before the reset below, which destroys the binder that `binder` refers to.
    if (!ok) error = "content" + binder.error();
    s_.reset();
    if (!ok) return Progress::Failed;
    // Used for nodes with no "_file" of their own or above them; content with no directory is
    // shown as "<text>".
    const std::string top = content_.dir.empty() ? "<text>" : "scene.json";
    for (const char* list : {"nodes", "templates"})
        if (auto l = content_.doc.find(list); l != content_.doc.end() && !checkButtons(*l, top, error))
            return Progress::Failed;
    return Progress::Done;
}

bool bindController(const Content& content, Scene& scene, Timeline& timeline, MainScript& game, EngineSettings& engine,
                    std::string& error) {
    ControllerBinding binding(content, scene, timeline, game);
    ControllerBinding::Progress p;
    // The whole budget type is allowed, so in practice the first step already ends the binding.
    // Going through step keeps both ways of binding on the same code.
    while ((p = binding.step(SIZE_MAX, engine, error)) == ControllerBinding::Progress::More) {}
    return p == ControllerBinding::Progress::Done;
}

}  // namespace th::binding
