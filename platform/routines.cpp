/*
 * Runs named coroutines that sleep in game time. Routines::start wraps a coroutine in an entry and
 * resumes it at once; a wait puts the entry on the Timeline's heap, and resumeNext moves the clock
 * to the earliest due time and passes the entry back to Routines::resume. Stopping marks the entry
 * and destroys its frame, but leaves an executing frame for resume to destroy. Queue items share
 * ownership of their entry, so a stopped one can stay queued until dropDead removes it.
 */
#include "platform/routines.hpp"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace th {

void Routine::promise_type::unhandled_exception() noexcept {
    std::fputs("timed routine let an exception escape\n", stderr);
    std::abort();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Wait::await_suspend(Routine::Handle h) const {
    RoutineEntry* entry = h.promise().entry;
    assert(entry && "co_await wait() outside a routine started through Routines::start");
    entry->waiting = true;
    if (entry->stopped) return;  // stopped from inside: never resumed, destroyed by the owner
    Routines& owner = *entry->owner;
    for (auto& e : owner.entries_) {
        if (e.get() == entry) {
            // After resumeNext, now() is the routine's own due time, not the frame's end, so
            // repeated waits of 0.5 s from 0 fall due at 0.5, 1.0 and 1.5.
            owner.timeline_->schedule(e, owner.timeline_->now() + seconds);
            return;
        }
    }
}

namespace {
// The std heap keeps the largest item in front, so ordering by later puts the earliest there; at
// equal times the one scheduled first wins.
bool later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
}  // namespace

void Timeline::schedule(const std::shared_ptr<RoutineEntry>& entry, double due) {
    queue_.push_back(Item{due, seq_++, entry});
    std::push_heap(queue_.begin(), queue_.end(), [](const Item& a, const Item& b) { return later(a, b); });
}

void Timeline::dropDead() {
    while (!queue_.empty() && queue_.front().entry->stopped) {
        std::pop_heap(queue_.begin(), queue_.end(), [](const Item& a, const Item& b) { return later(a, b); });
        queue_.pop_back();
    }
}

bool Timeline::nextDue(double& due) {
    dropDead();
    if (queue_.empty()) return false;
    due = queue_.front().due;
    return true;
}

void Timeline::resumeNext() {
    dropDead();
    if (queue_.empty()) return;
    std::pop_heap(queue_.begin(), queue_.end(), [](const Item& a, const Item& b) { return later(a, b); });
    // Taken off the queue before resuming, because the routine may schedule its next wait; the
    // local item also keeps the entry alive.
    Item item = std::move(queue_.back());
    queue_.pop_back();
    if (item.due > now_) now_ = item.due;
    item.entry->waiting = false;
    item.entry->owner->resume(item.entry);
}

void Timeline::advanceTo(double t) {
    if (t > now_) now_ = t;
}

Routines::~Routines() {
    stopAll();
    // Nothing can be executing while the owner is destroyed, so every frame goes now.
    sweep();
}

void Routines::start(std::string_view name, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    auto entry = std::make_shared<RoutineEntry>();
    entry->name = std::string(name);
    entry->owner = this;
    entry->handle = h;
    // Both this link and the place in entries_ must exist before the first resume, as
    // await_suspend uses them.
    h.promise().entry = entry.get();
    entries_.push_back(entry);
    resume(entry);
}

void Routines::resume(const std::shared_ptr<RoutineEntry>& entry) {
    if (entry->stopped || !entry->handle) return;
    // While this is set, finish leaves the frame alone, so a routine that stops itself does not
    // destroy the frame it runs in and done() below stays valid.
    entry->executing = true;
    entry->handle.resume();
    entry->executing = false;
    if (entry->handle.done()) entry->stopped = true;
    if (entry->stopped) finish(*entry);
    sweep();
}

void Routines::finish(RoutineEntry& entry) {
    if (entry.executing || !entry.handle) return;
    entry.handle.destroy();
    entry.handle = {};
}

void Routines::sweep() {
    std::erase_if(entries_,
                  [](const std::shared_ptr<RoutineEntry>& e) { return e->stopped && !e->executing && !e->handle; });
}

void Routines::stop(std::string_view name) {
    // Copy first: destroying a frame may run destructors that start or stop other routines.
    auto snapshot = entries_;
    for (auto& e : snapshot) {
        if (!e->stopped && e->name == name) {
            // Marked first, so a destructor that stops the same name skips this entry.
            e->stopped = true;
            finish(*e);
        }
    }
    sweep();
}

void Routines::stopAll() {
    auto snapshot = entries_;
    for (auto& e : snapshot) {
        e->stopped = true;
        finish(*e);
    }
    sweep();
}

bool Routines::running(std::string_view name) const { return count(name) > 0; }

// A routine that stopped itself no longer counts, even while its frame is still running to its
// next wait.
size_t Routines::count(std::string_view name) const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) { return !e->stopped && e->name == name; }));
}

size_t Routines::count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

std::vector<std::string> Routines::names() const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (!e->stopped) out.push_back(e->name);
    return out;
}

}  // namespace th
