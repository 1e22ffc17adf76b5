#pragma once
// How a document reaches its views: the window that wraps the document implements it.
namespace corspr {

class DocumentViews {
public:
    virtual ~DocumentViews() = default;
    // Updates every view of the document except the sender (null: all of them).
    virtual void UpdateAllViews(const void* sender, long hint) = 0;
};

} // namespace corspr
