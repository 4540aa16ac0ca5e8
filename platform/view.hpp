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
    static constexpr uint32_t kNeeds = 0;
    static constexpr const char* kKind = "node";
    NodeRef() = default;
    NodeRef(Scene& scene, NodeId id) : scene_(&scene), id_(id) {}
    bool bound() const { return scene_ != nullptr && scene_->alive(id_); }
    NodeId id() const { return id_; }
    Scene& scene() const { return *scene_; }
    const std::string& name() const { return scene_->name(id_); }
    void setActive(bool on) const { scene_->setActive(id_, on); }
    bool activeSelf() const { return scene_->activeSelf(id_); }
    bool activeInHierarchy() const { return scene_->activeInHierarchy(id_); }
    friend bool operator==(const NodeRef& a, const NodeRef& b) { return a.id_ == b.id_; }

protected:
    Scene* scene_ = nullptr;
    NodeId id_;
};

class LabelRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedLabel;
    static constexpr const char* kKind = "label";
    using NodeRef::NodeRef;
    void setText(std::string_view t) const { scene_->setText(id_, t); }
    const std::string& text() const { return scene_->label(id_)->text; }
    void setFontSize(float s) const { scene_->setFontSize(id_, s); }
    float fontSize() const { return scene_->label(id_)->fontSize; }
};

class ButtonRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedButton;
    static constexpr const char* kKind = "button";
    using NodeRef::NodeRef;
    void setInteractable(bool on) const { scene_->setInteractable(id_, on); }
    bool interactable() const { return scene_->button(id_)->interactable; }
    void setEnabled(bool on) const { scene_->setButtonEnabled(id_, on); }
    bool enabled() const { return scene_->button(id_)->enabled; }
};

class SliderRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedSlider;
    static constexpr const char* kKind = "slider";
    using NodeRef::NodeRef;
    void setValue(float v) const { scene_->setSliderValue(id_, v); }
    float value() const { return scene_->slider(id_)->value; }
    void setMax(float v) const { scene_->setSliderMax(id_, v); }
    float max() const { return scene_->slider(id_)->max; }
};

class ImageRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedImage;
    static constexpr const char* kKind = "image";
    using NodeRef::NodeRef;
    void setSprite(std::string_view s) const { scene_->setSprite(id_, s); }
    const std::string& sprite() const { return scene_->image(id_)->sprite; }
};

class AnimatorRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedAnimator;
    static constexpr const char* kKind = "animator";
    using NodeRef::NodeRef;
    void setBool(std::string_view flag, bool v) const { scene_->setBool(id_, flag, v); }
    bool getBool(std::string_view flag) const { return scene_->getBool(id_, flag); }
};

class TransformRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedTransform;
    static constexpr const char* kKind = "transform";
    using NodeRef::NodeRef;
    Vec3 position() const { return scene_->worldPosition(id_); }
    void setPosition(Vec3 p) const { scene_->setWorldPosition(id_, p); }
    Vec3 localPosition() const { return scene_->localPosition(id_); }
    void setLocalPosition(Vec3 p) const { scene_->setLocalPosition(id_, p); }
    Quat rotation() const { return scene_->worldRotation(id_); }
    void setRotation(Quat q) const { scene_->setWorldRotation(id_, q); }
    Vec3 eulerAngles() const { return scene_->eulerAngles(id_); }
    void setEulerAngles(Vec3 d) const { scene_->setEulerAngles(id_, d); }
    Vec3 localScale() const { return scene_->localScale(id_); }
    void setLocalScale(Vec3 s) const { scene_->setLocalScale(id_, s); }
};

class RectRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedRect;
    static constexpr const char* kKind = "rect";
    using NodeRef::NodeRef;
    Vec3 localPosition() const { return scene_->rectPosition(id_); }
    void setLocalPosition(Vec3 p) const { scene_->setRectPosition(id_, p); }
    Vec3 localScale() const { return scene_->rectScale(id_); }
    void setLocalScale(Vec3 s) const { scene_->setRectScale(id_, s); }
};

class ScrollRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedScroll;
    static constexpr const char* kKind = "scroll view";
    using NodeRef::NodeRef;
    void setContent(const NodeRef& content) const { scene_->setScrollContent(id_, content.id()); }
    NodeId content() const { return scene_->scroll(id_)->content; }
    void setScrolling(bool on) const { scene_->setScrolling(id_, on); }
    bool scrolling() const { return scene_->scroll(id_)->scrolling; }
};

class SoundRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = kChangedSound;
    static constexpr const char* kKind = "sound";
    using NodeRef::NodeRef;
    void play() const { scene_->play(id_); }
    void setVolume(float v) const { scene_->setVolume(id_, v); }
    float volume() const { return scene_->sound(id_)->volume; }
    uint32_t plays() const { return scene_->sound(id_)->plays; }
};

// A node template; spawning copies it under a parent.
class TemplateRef : public NodeRef {
public:
    static constexpr uint32_t kNeeds = 0;
    static constexpr const char* kKind = "template";
    using NodeRef::NodeRef;
    NodeId spawn(NodeId parent) const { return scene_->instantiate(id_, parent); }
};

// Does the node carry every part the handle kind needs?
bool nodeHasParts(const Scene& scene, NodeId id, uint32_t needs);

}  // namespace th
