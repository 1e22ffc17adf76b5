/*
 * Builds a chart view, a document and a property tree in memory, so that tests can act on one and
 * look at the others without a toolkit. TreeChart wires the parts together: its tree keeps its
 * items in MemoryTreeItems and puts its questions and notices to FakeTreeHost, and both record
 * what reaches them. After a change a test can compare the tree's items, printed by Shape, with
 * the view's own lists, printed by ListShape.
 */
#pragma once
// Headless stand-ins for the property tree and table tests: an in-memory tree control, a host
// that records what the tree asks, named panes and series with sequences.
#include "../../view/tests/chart_view_fixture.h"
#include "frame/property_tree.h"

#include <algorithm>
#include <list>
#include <memory>

namespace chart_test {

// Handles are plain Node pointers passed as void*. The member `root` plays the null parent: Insert
// and GetFirstChild map null to it, and GetParent maps it back to null.
class MemoryTreeItems : public chart::TreeItems {
public:
    struct Node {
        std::string label;
        Node* parent = nullptr;
        std::vector<Node*> children;
    };
    Node root;
    Node* selection = nullptr;
    std::vector<std::string> refreshed;
    int repaints = 0;
    Node* editing = nullptr;

    // `after` must already be a child of the same parent, because the new node goes one past the
    // place where it is found. With children A, C and `after` = A, the position is 0 + 1, which
    // gives A, B, C.
    chart::TreeItem Insert(chart::TreeItem parent, chart::TreeItem after, const std::string& label) override {
        Node* p = parent ? static_cast<Node*>(parent) : &root;
        nodes_.push_back(std::make_unique<Node>(Node{label, p, {}}));
        auto& c = p->children;
        auto at = after ? std::find(c.begin(), c.end(), static_cast<Node*>(after)) + 1 : c.begin();
        c.insert(at, nodes_.back().get());
        return nodes_.back().get();
    }
    // Children go first, and each recursive call takes itself out of n->children, which is what
    // ends the loop. The node leaves its parent's list but its memory stays in nodes_, so a
    // pointer the test still holds can be read. Delete an item only once: afterwards it has no
    // parent to be removed from.
    void Delete(chart::TreeItem item) override {
        Node* n = static_cast<Node*>(item);
        while (!n->children.empty())
            Delete(n->children.back());
        auto& c = n->parent->children;
        c.erase(std::find(c.begin(), c.end(), n));
        // The recursion runs this for children too, so deleting a pane also drops the selection of
        // a series inside it.
        if (selection == n) selection = nullptr;
        n->parent = nullptr;
    }
    void SetLabel(chart::TreeItem item, const std::string& label) override { static_cast<Node*>(item)->label = label; }
    std::string GetLabel(chart::TreeItem item) const override { return static_cast<Node*>(item)->label; }
    chart::TreeItem GetParent(chart::TreeItem item) const override {
        Node* p = static_cast<Node*>(item)->parent;
        return p == &root ? nullptr : p;
    }
    chart::TreeItem GetFirstChild(chart::TreeItem parent) const override {
        const Node* p = parent ? static_cast<Node*>(parent) : &root;
        return p->children.empty() ? nullptr : p->children.front();
    }
    chart::TreeItem GetNextSibling(chart::TreeItem item) const override { return Sibling(item, 1); }
    chart::TreeItem GetPreviousSibling(chart::TreeItem item) const override { return Sibling(item, -1); }
    void Expand(chart::TreeItem) override {}
    void Select(chart::TreeItem item) override { selection = static_cast<Node*>(item); }
    chart::TreeItem GetSelection() const override { return selection; }
    void EditLabel(chart::TreeItem item) override { editing = static_cast<Node*>(item); }
    // Stores the label as it is at the call, so a later rename does not change the record.
    void RefreshSample(chart::TreeItem item) override { refreshed.push_back(GetLabel(item)); }
    void Repaint() override { ++repaints; }

    // Labels as "pane[series,series] pane[...]".
    std::string Shape() const {
        // A pane P with series a and b, followed by an empty pane Q, gives "P[a,b] Q[]".
        std::string out;
        for (Node* pane : root.children) {
            if (!out.empty()) out += ' ';
            out += pane->label + '[';
            for (size_t i = 0; i < pane->children.size(); ++i)
                out += (i ? "," : "") + pane->children[i]->label;
            out += ']';
        }
        return out;
    }
    // An index out of range throws std::out_of_range, so a missing pane fails the test at once.
    Node* RootAt(int i) const { return root.children.at(i); }

private:
    // Finds the item's index among its siblings and adds the step. Among three children, the last
    // one with step 1 gives 3 and the first with step -1 gives -1; both are outside the list and
    // return null.
    chart::TreeItem Sibling(chart::TreeItem item, int step) const {
        Node* n = static_cast<Node*>(item);
        auto& c = n->parent->children;
        auto i = std::find(c.begin(), c.end(), n) - c.begin() + step;
        return i < 0 || i >= static_cast<long>(c.size()) ? nullptr : c[i];
    }
    // Owns each inserted node until the fixture goes. Handles stay valid as the vector grows
    // because only the unique_ptrs move, not the nodes.
    std::vector<std::unique_ptr<Node>> nodes_;
};

// A sequence whose values the test sets.
class Values : public ledra::RealSequence {
public:
    void Set(int pos, float value) { set_elem(pos, value); }
    void Invalidate(int pos) { invalid_[pos] = 1; }
    int set_node(int, int) override { return 0; }
};

class NamedPane : public TestPane {
public:
    explicit NamedPane(std::string name = {}) : name_(std::move(name)) {}
    std::string GetName() const override { return name_; }
    void SetName(const std::string& name) override { name_ = name; }

private:
    std::string name_;
};

// A series with its own sequences, a name that can change and a print pen.
class SequenceSeries : public TableSeries {
public:
    // The sequences are not owned and must outlive the series. The base class is initialised
    // first, so it gets `name` before the move empties it.
    SequenceSeries(std::string name, std::vector<ledra::RealSequence*> sequences = {}, bool percentage = false)
        : TableSeries({1, 2}, name), name_(std::move(name)), sequences_(std::move(sequences)), percentage_(percentage) {
    }
    const std::string& GetName() const override { return name_; }
    void SetName(const char* name) override { name_ = name; }
    // Appends to what the caller already collected and returns only the number added: with 2
    // sequences in the vector and 3 here, it ends with 5 and the result is 3. Any `what` other
    // than 1 adds nothing.
    int Query(int what, std::vector<ledra::RealSequence*>& sequences) override {
        if (what != 1) return 0;
        sequences.insert(sequences.end(), sequences_.begin(), sequences_.end());
        return static_cast<int>(sequences_.size());
    }
    bool IsPercentage() const override { return percentage_; }
    // Screen and print pens differ in both width and colour, so a test can tell which one was
    // asked for. The brush is left as it came.
    void SelectPens(chart::SeriesPen& pen, chart::SeriesBrush&, bool printing) override {
        pen.width = printing ? 2 : 1;
        pen.color = printing ? 0x0000FF : 0x00FF00;
    }

private:
    std::string name_;
    std::vector<ledra::RealSequence*> sequences_;
    bool percentage_;
};

class FakeTreeHost : public chart::PropertyTreeHost {
public:
    std::vector<std::unique_ptr<chart::ChartSeries>> answers; // taken from the back; none: Cancel
    std::vector<std::string> asked_from;
    std::vector<std::string> notices;
    int beeps = 0, chart_invalidations = 0, follows = 0, activations = 0;

    // The question is recorded before the answer is looked up, so cancelled ones count as well.
    // Answers come in reverse: after pushing A and then B, the first question gets B.
    std::unique_ptr<chart::ChartSeries> AskSeries(chart::ChartSeries* from) override {
        asked_from.push_back(from ? from->GetName() : "none");
        if (answers.empty()) return nullptr;
        auto answer = std::move(answers.back());
        answers.pop_back();
        return answer;
    }
    // The pane has an empty name, and the host keeps no pointer to it, so the caller must see to
    // its ownership.
    chart::ChartPane* NewPane() override { return new NamedPane; }
    void ShowNotice(const char* text) override { notices.push_back(text); }
    void Beep() override { ++beeps; }
    void InvalidateChart() override { ++chart_invalidations; }
    void FollowTreeSelection() override { ++follows; }
    void ActivateChartView() override { ++activations; }
};

// A chart view with a property tree over panes of named series.
struct TreeChart {
    FakeChartHost host;
    MapProfile profile;
    RecordingDocument document;
    MemoryTreeItems items;
    FakeTreeHost treeHost;
    // Holds on to items and treeHost, so both must be declared above it to be constructed first.
    chart::PropertyTree tree{items, treeHost};
    // Declared last so that it is destroyed first, while the hosts, profile, document and tree it
    // was attached to still exist.
    TestView view;

    struct PaneLayout {
        std::string name; // "": unnamed
        std::vector<std::string> series;
    };
    TreeChart(std::initializer_list<PaneLayout> panes) {
        host.client = {856, 600};
        view.wanted.columnCount = 300;
        view.attach(&host);
        view.AttachChart(&host, &profile, &document, &tree);
        // The tree is attached while the view has no panes yet; they are added below, each pane
        // before its series.
        tree.Attach(&view);
        for (const auto& [name, series] : panes) {
            auto* pane = new NamedPane(name);
            view.AppendPane(pane);
            for (const auto& s : series)
                pane->AppendSeries(std::make_unique<SequenceSeries>(s));
        }
        view.initial_update();
        // Forgets what building the chart recorded in the document. The counters in items and
        // treeHost are not reset here, so they may include the setup.
        document.updates.clear();
        document.modified = 0;
    }
    // Counts from 0 and needs an index that exists, since the walk does not stop at the end of the
    // list.
    chart::ChartPane* Pane(int i) {
        chart::ChartPane* p = view.GetFirstPane();
        while (i-- > 0)
            p = p->GetNext();
        return p;
    }
    chart::ChartSeries* Series(int pane, int i) {
        chart::ChartSeries* s = Pane(pane)->GetFirstSeries();
        while (i-- > 0)
            s = s->next;
        return s;
    }
    // Pane and series names as the view's lists hold them.
    std::string ListShape() {
        // Panes appear only as brackets, without their names: a pane with a and b, then an empty
        // one, gives "[a,b] []".
        std::string out;
        for (chart::ChartPane* p = view.GetFirstPane(); p; p = p->GetNext()) {
            if (!out.empty()) out += ' ';
            out += '[';
            for (chart::ChartSeries* s = p->GetFirstSeries(); s; s = s->next)
                out += (s == p->GetFirstSeries() ? "" : ",") + s->GetName();
            out += ']';
        }
        return out;
    }
};

} // namespace chart_test
