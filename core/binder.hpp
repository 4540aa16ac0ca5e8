#pragma once
// Private to core/: binding the controller to the scene the content built, and the field kinds
// and node lookup the hosts' queries share with it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/content.hpp"
#include "platform/routines.hpp"
#include "platform/scene.hpp"
#include "platform/view.hpp"

namespace th {

class MainScript;

namespace binding {

template <class T>
constexpr bool kIsRef = std::is_base_of_v<NodeRef, T>;

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Elem = T;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {
    using Elem = T;
};

template <class T, class = void>
struct HasReflect : std::false_type {};
template <class T>
struct HasReflect<T, std::void_t<decltype(&T::template reflect<int>)>> : std::true_type {};

// Resolves node names for binding. "A/B/c" walks from the node named A down through children,
// for pieces whose own names repeat between groups.
class NodeResolver {
public:
    explicit NodeResolver(const Scene& scene);
    // The node, or an invalid id and `error` saying why (missing, ambiguous, no such child).
    NodeId resolve(std::string_view path, std::string& error) const;

private:
    const Scene& scene_;
};

// What the engine itself reads from the content's "settings".
struct EngineSettings {
    double fixedStep = 0;  // 0: the driver's default
};

// Binds every field of the controller: each handle to the node of its own name, handle arrays
// from "arrays", group records from "groups", components from "components", settable fields
// from "settings"; checks that every member of those sections is known and that every button
// names an operation with the right argument. On failure returns false with a message naming
// the file, the section or field, the node and the member.
bool bindController(const Content& content, Scene& scene, Timeline& timeline, MainScript& game, EngineSettings& engine,
                    std::string& error);

// The same binding in passes of bounded work, for a host that hands control back between them;
// the fields come out exactly as bindController binds them. The arguments must outlive it.
class ControllerBinding {
public:
    enum class Progress { More, Done, Failed };
    ControllerBinding(const Content& content, Scene& scene, Timeline& timeline, MainScript& game);
    ~ControllerBinding();
    // Binds about `budget` more units (a field, a group record, a handle of an array); Done once
    // every field is bound and the sections are checked, Failed with the message otherwise.
    Progress step(size_t budget, EngineSettings& engine, std::string& error);

private:
    struct State;
    const Content& content_;
    MainScript& game_;
    std::unique_ptr<State> s_;
};

}  // namespace binding
}  // namespace th
