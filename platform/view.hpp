/*
 * Each handle is a scene pointer, a node id and an optional field name, and keeps no copy of the
 * node's data. A call first goes through `use`, which checks that the node is still alive; setters
 * then pass the id to the scene, while getters read the scene's current state. On an unusable
 * handle the call is reported, setters do nothing and getters return a default. The derived kinds
 * add no fields, only the calls that suit one part.
 */
#pragma once
// View handles: what game code holds instead of pointers into the scene. Each kind names the
// part it needs; binding checks the node has it (see content.hpp). All calls go through the
// scene's recording setters.
#include <string>
#include <string_view>

#include "platform/scene.hpp"

namespace th {

class NodeRef {
public:
    // A mask of the kChanged bits for the parts a kind relies on, in the form nodeHasParts tests.
    // A plain node needs none.
    static constexpr uint32_t kNeeds = 0;
    static constexpr const char* kKind = "node";
    NodeRef() = default;
    // Nothing is checked here: a handle can be built on a node that lacks the part, and the lack
    // shows only when a getter asks for it.
    NodeRef(Scene& scene, NodeId id) : scene_(&scene), id_(id) {}
    // Copy construction takes the field name along with the node, unlike assignment to a handle
    // that already has a name.
    NodeRef(const NodeRef&) = default;
    // The field name belongs to the field, not to the node it holds: assigning a node keeps the
    // destination's name (a handle without one takes the source's).
    NodeRef& operator=(const NodeRef& o) {
        scene_ = o.scene_;
        id_ = o.id_;
        if (!field_) field_ = o.field_;
        return *this;
    }

    // Asks without reporting, so code can test a handle that may be empty or whose node may be
    // gone.
    bool bound() const { return scene_ != nullptr && scene_->alive(id_); }
    // Returned as stored, with no check that the node still exists.
    NodeId id() const { return id_; }
    // Needs a handle that was given a scene; a default-built one has no scene to refer to.
    Scene& scene() const { return *scene_; }
    const std::string& name() const;
    void setActive(bool on) const {
        if (Scene* sc = use("setActive")) sc->setActive(id_, on);
    }
    bool activeSelf() const {
        Scene* sc = use("activeSelf");
        // An unusable handle reads as inactive.
        return sc && sc->activeSelf(id_);
    }
    bool activeInHierarchy() const {
        Scene* sc = use("activeInHierarchy");
        return sc && sc->activeInHierarchy(id_);
    }
    // Only the ids count: handles of different kinds or field names are equal when they hold the
    // same node.
    friend bool operator==(const NodeRef& a, const NodeRef& b) { return a.id_ == b.id_; }

    // The name of the field this handle is ("MainScript.Money_Text"), for misuse reports; set
    // when the field is bound. The text must outlive the handle (see internFieldName).
    const char* fieldName() const { return field_ ? field_ : "a view handle"; }
    // Only the pointer is stored, not the text.
    void setFieldName(const char* name) { field_ = name; }

protected:
    // The scene, when the handle holds a live node; otherwise the misuse is reported with the
    // field's name and the caller does nothing.
    Scene* use(const char* what) const {
        // The check is made on every call, since a node can be removed while handles to it remain.
        if (scene_ && scene_->alive(id_)) return scene_;
        reportUnusable(what);
        return nullptr;
    }
    // The part `get` returns for the held node, or nullptr (reported) when there is none.
    template <class P>
    const P* part(const P* (Scene::*get)(NodeId) const, const char* what) const {
        // Two failures are told apart: `use` reports a missing scene or node, and the second
        // report covers a live node without the part. Either way the caller gets nullptr and falls
        // back to its default.
        Scene* sc = use(what);
        if (!sc) return nullptr;
        const P* p = (sc->*get)(id_);
        if (!p) reportUnusable(what);
        return p;
    }
    void reportUnusable(const char* what) const;
    static const std::string& emptyText();

    // Not owned; the scene must outlive the handles that point into it.
    Scene* scene_ = nullptr;
    NodeId id_;
    // Null until a name is set or taken over by assignment; reports then use a general wording.
    const char* field_ = nullptr;
};

// A stable copy of a composed field name ("MainScript.Build_1_Class_Box[3].Cost_Text") for
// setFieldName; equal names share one copy.
const char* internFieldName(std::string_view name);

// Getters go through `part` and so report a node without a label; setters check only that the node
// is alive and leave the rest to the scene. The button, slider, image, scroll and sound handles
// follow the same pattern.
class LabelRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedLabel;
    static constexpr const char* kKind = "label";
    using NodeRef::NodeRef;
    void setText(std::string_view t) const {
        if (Scene* sc = use("setText")) sc->setText(id_, t);
    }
    // The reference points into the label itself or at the shared empty string, so copy the text
    // if it must survive later changes to the scene.
    const std::string& text() const {
        auto* p = part(&Scene::label, "text");
        return p ? p->text : emptyText();
    }
    void setFontSize(float s) const {
        if (Scene* sc = use("setFontSize")) sc->setFontSize(id_, s);
    }
    float fontSize() const {
        auto* p = part(&Scene::label, "fontSize");
        return p ? p->fontSize : float{};
    }
};

// Interactable and enabled are separate switches, and the press rule requires both. An unusable
// handle reads false for each, so it never looks pressable.
class ButtonRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedButton;
    static constexpr const char* kKind = "button";
    using NodeRef::NodeRef;
    void setInteractable(bool on) const {
        if (Scene* sc = use("setInteractable")) sc->setInteractable(id_, on);
    }
    bool interactable() const {
        auto* p = part(&Scene::button, "interactable");
        return p ? p->interactable : false;
    }
    void setEnabled(bool on) const {
        if (Scene* sc = use("setEnabled")) sc->setButtonEnabled(id_, on);
    }
    bool enabled() const {
        auto* p = part(&Scene::button, "enabled");
        return p ? p->enabled : false;
    }
};

class SliderRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedSlider;
    static constexpr const char* kKind = "slider";
    using NodeRef::NodeRef;
    void setValue(float v) const {
        if (Scene* sc = use("setValue")) sc->setSliderValue(id_, v);
    }
    float value() const {
        auto* p = part(&Scene::slider, "value");
        return p ? p->value : float{};
    }
    void setMax(float v) const {
        if (Scene* sc = use("setMax")) sc->setSliderMax(id_, v);
    }
    // An unusable handle reads 0 here, so check before dividing a value by it.
    float max() const {
        auto* p = part(&Scene::slider, "max");
        return p ? p->max : float{};
    }
};

class ImageRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedImage;
    static constexpr const char* kKind = "image";
    using NodeRef::NodeRef;
    void setSprite(std::string_view s) const {
        if (Scene* sc = use("setSprite")) sc->setSprite(id_, s);
    }
    const std::string& sprite() const {
        auto* p = part(&Scene::image, "sprite");
        return p ? p->sprite : emptyText();
    }
};

class AnimatorRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedAnimator;
    static constexpr const char* kKind = "animator";
    using NodeRef::NodeRef;
    void setBool(std::string_view flag, bool v) const {
        if (Scene* sc = use("setBool")) sc->setBool(id_, flag, v);
    }
    bool getBool(std::string_view flag) const {
        Scene* sc = use("getBool");
        // False can mean that the flag is off or that the handle is unusable; only the second is
        // reported.
        return sc ? sc->getBool(id_, flag) : bool{};
    }
};

// Position, rotation and Euler angles have no part lookup here: these getters check that the node
// is alive and let the scene work out the result. Plain `position` and `rotation` are in world
// space, while the `local` calls use the scene's local values.
class TransformRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedTransform;
    static constexpr const char* kKind = "transform";
    using NodeRef::NodeRef;
    Vec3 position() const {
        Scene* sc = use("position");
        return sc ? sc->worldPosition(id_) : Vec3{};
    }
    void setPosition(Vec3 p) const {
        if (Scene* sc = use("setPosition")) sc->setWorldPosition(id_, p);
    }
    Vec3 localPosition() const {
        Scene* sc = use("localPosition");
        return sc ? sc->localPosition(id_) : Vec3{};
    }
    void setLocalPosition(Vec3 p) const {
        if (Scene* sc = use("setLocalPosition")) sc->setLocalPosition(id_, p);
    }
    Quat rotation() const {
        Scene* sc = use("rotation");
        return sc ? sc->worldRotation(id_) : Quat{};
    }
    void setRotation(Quat q) const {
        if (Scene* sc = use("setRotation")) sc->setWorldRotation(id_, q);
    }
    Vec3 eulerAngles() const {
        Scene* sc = use("eulerAngles");
        return sc ? sc->eulerAngles(id_) : Vec3{};
    }
    void setEulerAngles(Vec3 d) const {
        if (Scene* sc = use("setEulerAngles")) sc->setEulerAngles(id_, d);
    }
    Vec3 localScale() const {
        Scene* sc = use("localScale");
        return sc ? sc->localScale(id_) : Vec3{};
    }
    void setLocalScale(Vec3 s) const {
        if (Scene* sc = use("setLocalScale")) sc->setLocalScale(id_, s);
    }
};

// The method names match those of TransformRef but reach different scene data: `localPosition`
// here reads the rect position, not the transform's. Choosing the wrong handle kind for a node
// therefore compiles and moves something else.
class RectRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedRect;
    static constexpr const char* kKind = "rect";
    using NodeRef::NodeRef;
    Vec3 localPosition() const {
        Scene* sc = use("localPosition");
        return sc ? sc->rectPosition(id_) : Vec3{};
    }
    void setLocalPosition(Vec3 p) const {
        if (Scene* sc = use("setLocalPosition")) sc->setRectPosition(id_, p);
    }
    Vec3 localScale() const {
        Scene* sc = use("localScale");
        return sc ? sc->rectScale(id_) : Vec3{};
    }
    void setLocalScale(Vec3 s) const {
        if (Scene* sc = use("setLocalScale")) sc->setRectScale(id_, s);
    }
};

class ScrollRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedScroll;
    static constexpr const char* kKind = "scroll view";
    using NodeRef::NodeRef;
    void setContent(const NodeRef& content) const {
        // Only the scroll view's own handle is checked; the content's id is passed on as it
        // stands.
        if (Scene* sc = use("setContent")) sc->setScrollContent(id_, content.id());
    }
    // Gives a bare id, invalid when the handle is unusable; wrap it in a handle to work on the
    // node.
    NodeId content() const {
        auto* p = part(&Scene::scroll, "content");
        return p ? p->content : NodeId{};
    }
    void setScrolling(bool on) const {
        if (Scene* sc = use("setScrolling")) sc->setScrolling(id_, on);
    }
    bool scrolling() const {
        auto* p = part(&Scene::scroll, "scrolling");
        return p ? p->scrolling : false;
    }
};

class SoundRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedSound;
    static constexpr const char* kKind = "sound";
    using NodeRef::NodeRef;
    void play() const {
        if (Scene* sc = use("play")) sc->play(id_);
    }
    void setVolume(float v) const {
        if (Scene* sc = use("setVolume")) sc->setVolume(id_, v);
    }
    float volume() const {
        auto* p = part(&Scene::sound, "volume");
        return p ? p->volume : float{};
    }
    // Reads the count kept in the scene's sound part, so handles to the same node see the same
    // number.
    uint32_t plays() const {
        auto* p = part(&Scene::sound, "plays");
        return p ? p->plays : uint32_t{};
    }
};

// A node template; spawning copies it under a parent.
class TemplateRef : public NodeRef {
public:
    // No part is required, so any live node can serve as a template.
    static constexpr uint32_t kNeeds = 0;
    static constexpr const char* kKind = "template";
    using NodeRef::NodeRef;
    NodeId spawn(NodeId parent) const {
        Scene* sc = use("spawn");
        // The result is the id of the copy, and the handle goes on pointing at the template. An
        // unusable template gives an invalid id, so check it before building handles on it.
        return sc ? sc->instantiate(id_, parent) : NodeId{};
    }
};

// Does the node carry every part the handle kind needs?
bool nodeHasParts(const Scene& scene, NodeId id, uint32_t needs);

}  // namespace th
