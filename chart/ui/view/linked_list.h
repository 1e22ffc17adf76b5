#pragma once
// The doubly linked lists of the chart view (its panes) and of a pane (its series): the links are
// fields of the elements, named by member pointers.
namespace chart {

template <typename T> struct ListLinks {
    T*& first;
    T*& last;
    T* T::*previous;
    T* T::*next;

    // Links item in front of before (at the end when before is null).
    void InsertBefore(T* before, T* item) const {
        T* above = before ? before->*previous : last;
        item->*next = before;
        item->*previous = above;
        (above ? above->*next : first) = item;
        (before ? before->*previous : last) = item;
    }
    void Unlink(T* item) const {
        (item->*previous ? item->*previous->*next : first) = item->*next;
        (item->*next ? item->*next->*previous : last) = item->*previous;
    }
    // Swaps item with its successor, which must exist.
    void SwapWithNext(T* item) const {
        T* below = item->*next;
        Unlink(below);
        InsertBefore(item, below);
    }
};

} // namespace chart
