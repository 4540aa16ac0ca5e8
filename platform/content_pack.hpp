#pragma once
// The packed form of content that the web build ships: the node trees as the scene builder made
// them (names, parents, first states, render hints), with every repeated text stored once, and
// the other top-level sections as binary JSON values without authors' notes, in pieces. Reading
// it creates the same nodes in the same order, and the same sections, as building from the JSON,
// with no JSON text parsed, so a phone starts faster and downloads less. The pack is written at
// build time from content that has already been checked in full (tools: hosts/web/pack.cpp).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content.hpp"
#include "platform/scene.hpp"

namespace th {

// The pack of `scene` (built from `content` by buildScene and nothing else since) and of the
// content's sections other than "nodes" and "templates".
std::string packContent(const Content& content, const Scene& scene);

// Reads a pack into `out`: the sections into out.doc, the node trees kept in out.packedNodes for
// buildScene. A damaged pack fails with a message and leaves no partial content.
bool unpackContent(std::string_view bytes, Content& out, std::string& error);

// The same reading in steps, for a host that hands control back between them. The bytes must
// outlive the reader; `out` is only written when the last step is done.
class PackReader {
public:
    enum class Progress { More, Done, Failed };
    PackReader();
    ~PackReader();
    // Checks the pack's framing; a damaged one fails with a message.
    bool begin(std::string_view bytes, std::string& error);
    // Reads the sections' pieces, about `maxBytes` of them; Done once `out` holds them all.
    Progress step(size_t maxBytes, Content& out, std::string& error);

private:
    struct State;
    std::unique_ptr<State> s_;
};

// Creates the pack's nodes and templates in `scene` (buildScene calls it for packed content).
bool buildPackedScene(std::string_view pack, Scene& scene, std::string& error);

// The same creation in batches, for a host that must hand control back between them. The pack's
// bytes must outlive the builder. Nodes come out in the same order as buildPackedScene's.
class PackedSceneBuilder {
public:
    enum class Progress { More, Done, Failed };
    PackedSceneBuilder();
    ~PackedSceneBuilder();
    // Reads the pack's head; a damaged one fails with a message.
    bool begin(std::string_view pack, std::string& error);
    // Creates up to `maxNodes` more nodes. Done once every node exists and scroll contents are
    // set; Failed (with the message) on damage, after which nothing more is built.
    Progress build(Scene& scene, size_t maxNodes, std::string& error);
    size_t total() const;
    size_t built() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace th
