#pragma once
// A text window's document: an output stream whose gathered text `flush` inserts into the
// window at its caret. Without a window the stream goes bad, so later text is dropped.
#include <sstream>
#include <string>

namespace cordtmgr {

// What the document needs of its window.
class TextView {
public:
    virtual ~TextView() = default;
    virtual void insert_text(const std::string& text) = 0;
    virtual void close_view() = 0;
};

class SimpleTextDoc : public std::ostringstream {
public:
    // The stream is empty afterwards.
    virtual void flush();
    virtual void flush_and_close();

    void attach(TextView* view) { view_ = view; }
    TextView* view() const { return view_; }

private:
    TextView* view_ = nullptr;
};

} // namespace cordtmgr
