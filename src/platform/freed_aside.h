#pragma once

// Memory of a long list given up, freed on a thread of its own so that the user interface goes on
// meanwhile (freeing millions of small blocks takes a while). Where there is no memory for the
// hand-over, it is freed at once: handing over never throws. What is handed over must be owned by
// nothing else: its texts may be shared with others (Qt counts their uses atomically), its objects
// not. The program's end waits until everything handed over is freed.

#include "platform/allocator.h"

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

// Frees what object holds (its last owner goes) on the freeing thread.
void FreeAside(std::shared_ptr<void> object);
// Returns once everything handed over so far is freed.
void WaitForFreedAside();
// How many objects were handed over so far (tests see what went to the freeing thread).
qint64 FreedAsideHandOvers();

// A T made here and handed to FreeAside when this goes out of scope (a long list a command makes and
// drops again). A list's entries are emptied front to back there with the small blocks they free
// merged as it goes (EmptyMerging); the freeing thread merges what any other object freed once it is
// gone. Left unmerged, millions of small freed blocks would be merged by the next large allocation
// of the user interface, in one step.
template<typename T>
class FreedAsideAtEnd {
public:
    template<typename... Args>
    explicit FreedAsideAtEnd(Args &&...args) : m_object(std::make_shared<T>(std::forward<Args>(args)...))
    {
    }
    ~FreedAsideAtEnd();
    FreedAsideAtEnd(const FreedAsideAtEnd &) = delete;
    FreedAsideAtEnd &operator=(const FreedAsideAtEnd &) = delete;
    T &operator*() const { return *m_object; }
    T *operator->() const { return m_object.get(); }

private:
    std::shared_ptr<T> m_object;
};

// Empties the entries of a long list front to back (the list keeps its length), calling step every
// stepEvery entries and at the end. A shorter list is left as it is (its owner frees it).
template<typename List, typename Step>
void EmptyInSteps(List &list, std::size_t stepEvery, const Step &step)
{
    const std::size_t end = std::size_t(list.size());
    if (end < stepEvery / 4)
        return;
    // A list whose entries another list shares is not copied to be emptied: its last owner frees it.
    if constexpr (requires { list.isDetached(); })
        if (!list.isDetached())
            return;
    for (std::size_t i = 0; i < end; ++i) {
        list[i] = typename List::value_type();
        if ((i + 1) % stepEvery == 0 || i + 1 == end)
            step();
    }
}

// EmptyInSteps giving the memory back to the system every givenBackEvery entries and at the end: on
// the freeing thread the allocator's work on what millions of entries gave up is done there, a part
// at a time, and not by the next allocation of the user interface.
template<typename List>
void EmptyGivingBack(List &list, std::size_t givenBackEvery = std::size_t(1) << 18)
{
    EmptyInSteps(list, givenBackEvery, GiveBackFreedMemory);
}

// EmptyInSteps merging the small blocks freed every mergedEvery entries and at the end (each merge a
// short hold of the allocator; the memory is kept for reuse).
template<typename List>
void EmptyMerging(List &list, std::size_t mergedEvery = std::size_t(1) << 16)
{
    EmptyInSteps(list, mergedEvery, MergeFreedMemory);
}

// Hands a list over to be freed aside, emptied there by empty(list) before it goes.
template<typename List, typename Empty>
void FreeEmptiedAside(std::shared_ptr<List> list, Empty empty)
{
    struct Held {
        std::shared_ptr<List> list;
        Empty empty;
        ~Held()
        {
            if (list)
                empty(*list);
        }
    };
    // (Filled in place: a Held copied from a temporary would empty the list here, as the temporary goes.)
    // Without memory for the hand-over, the list is freed here as it goes.
    std::shared_ptr<Held> held;
    try {
        held = std::make_shared<Held>(Held {nullptr, empty});
    } catch (const std::bad_alloc &) {
        return;
    }
    held->list = std::move(list);
    FreeAside(std::move(held));
}

// Hands a long list over to be freed aside, its entries emptied front to back with the memory
// given back as it goes (EmptyGivingBack).
template<typename List>
void FreeListAside(List list)
{
    std::shared_ptr<List> held;
    try {
        held = std::make_shared<List>(std::move(list));
    } catch (const std::bad_alloc &) {
        return; // freed here as it goes
    }
    FreeEmptiedAside(std::move(held), [](List &l) { EmptyGivingBack(l); });
}

template<typename T>
FreedAsideAtEnd<T>::~FreedAsideAtEnd()
{
    if constexpr (requires(T & t) {
                      t.data();
                      t.size();
                  })
        FreeEmptiedAside(std::move(m_object), [](T &list) { EmptyMerging(list); });
    else
        FreeAside(std::move(m_object));
}
