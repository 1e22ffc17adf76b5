/*
 * Connects views to wx's document/view framework. A ViewTemplate makes the View and wraps it in a
 * DocView, whose OnCreate gets a parent from the frame factory and puts a ViewWindow in it. Menu
 * commands go through the DocView to that window, and document updates reach the View through
 * OnUpdate. The DocView owns the View, while the window belongs to its wx parent and may live
 * longer, so the window is detached before the View goes.
 */
#include <platform/message_box.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/framework_texts.h>
#include <platform/ui/view_printout.h>
#include <platform/ui/view_window_place.h>
#include <platform/ui/wx_text.h>

#include <wx/panel.h>
#include <wx/sizer.h>

namespace platform::ui {

wxIMPLEMENT_ABSTRACT_CLASS(Document, wxDocument);

// False stops the close. Answering No clears the modified flag, so the same changes are not asked
// about again; after Yes, a failed or cancelled save also keeps the document open.
bool Document::OnSaveModified() {
    if (!IsModified()) return true;
    switch (message_box(framework_texts::ask_to_save(from_wx(GetUserReadableName())), {}, MbButtons::YesNoCancel,
                        MbIcon::Warning)) {
    case MbAnswer::No:
        Modify(false);
        return true;
    case MbAnswer::Yes:
        return Save();
    default:
        return false;
    }
}

// The title and file name change only after OnSaveDocument has succeeded, so a cancelled dialog or
// a failed write leaves the document under its old name.
bool Document::SaveAs() {
    wxDocTemplate* kind = GetDocumentTemplate();
    if (!kind) return false;
    SaveDialogRequest request;
    request.default_extension = from_wx(kind->GetDefaultExtension());
    // The request takes the extension without its dot: ".txt" becomes "txt".
    if (!request.default_extension.empty() && request.default_extension.front() == '.')
        request.default_extension.erase(0, 1);
    request.filter = from_wx(kind->GetDescription() + "|" + kind->GetFileFilter());
    std::optional<std::string> path = ask_save_path(GetDocumentWindow(), request, GetUserReadableName());
    if (!path) return false;
    const wxString file = wxString::FromUTF8(*path);
    if (!OnSaveDocument(file)) return false;
    // The title comes first: SetFilename with true notifies the views, and DocView then copies the
    // readable name, which wx takes from the title when there is one.
    SetTitle(wxFileNameFromPath(file));
    SetFilename(file, true);
    if (wxDocManager* manager = GetDocumentManager()) manager->AddFileToHistory(file);
    return true;
}

// Changes the shown name but not the file name. SetTitle alone tells no view, hence the explicit
// calls.
void Document::ShowTitle(const std::string& title) {
    SetTitle(to_wx(title));
    for (wxView* view : GetViewsVector())
        view->OnChangeFilename();
    UpdateAllViews();
}

// The hint lives on the stack, which is enough because wx calls the views before UpdateAllViews
// returns; a view must not keep the pointer.
void update_all_views(wxDocument& document, wxView* sender, long hint) {
    IntegerHint object(hint);
    document.UpdateAllViews(sender, &object);
}

DocView::DocView(std::unique_ptr<View> view, FrameFactory frame) : view_(std::move(view)), frame_(std::move(frame)) {
    // The framework's print commands reach the view before the document manager's own.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { run(kCommandFilePrint); }, wxID_PRINT);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { run(kCommandFilePrintPreview); }, wxID_PREVIEW);
}

void DocView::route_commands(const std::vector<int>& commands) {
    for (int command : commands)
        Bind(
            wxEVT_MENU, [this, command](wxCommandEvent&) { run(command); }, wx_id(command));
}

// Without a window the command is dropped silently.
void DocView::run(int command) {
    if (window_) window_->run_command(command);
}

// Without a frame factory this succeeds with no window, and commands and updates then do nothing.
// A factory that returns null makes the creation fail.
bool DocView::OnCreate(wxDocument* document, long flags) {
    if (!wxView::OnCreate(document, flags)) return false;
    if (!frame_) return true;
    wxWindow* parent = frame_(*document, *this);
    if (!parent) return false;
    ViewWindow* made = create_window(parent);
    if (auto* place = dynamic_cast<ViewWindowPlace*>(parent)) place->view_window_made(*made);
    // Shown now, as the framework shows a new view's frame; the view is laid out at its
    // initial update, in whatever size the frame has then.
    if (GetFrame()) GetFrame()->Show();
    return true;
}

DocView::~DocView() {
    // The window may outlive this view for a moment (wx destroys frames later).
    if (window_) window_->detach();
}

// The parent deletes the window, as with other wx children; window_ only refers to it.
ViewWindow* DocView::create_window(wxWindow* parent) {
    auto* window = new ViewWindow(parent, *view_, this);
    window->set_print_title(GetDocument() ? GetDocument()->GetUserReadableName() : wxString());
    window_ = window;
    return window;
}

void DocView::initial_update() {
    if (window_) view_->initial_update();
}

// The first update runs the initial update instead, and its sender and hint are dropped. Later, a
// sender that is not a DocView is passed on as null and a hint that is not an IntegerHint as 0.
void DocView::OnUpdate(wxView* sender, wxObject* hint) {
    if (!window_) return;
    if (!view_->initialised()) {
        view_->initial_update();
        return;
    }
    auto* integer = dynamic_cast<IntegerHint*>(hint);
    auto* from = dynamic_cast<DocView*>(sender);
    view_->update(from ? from->view_.get() : nullptr, integer ? integer->value() : 0);
}

void DocView::OnChangeFilename() {
    wxView::OnChangeFilename();
    if (window_ && GetDocument()) window_->set_print_title(GetDocument()->GetUserReadableName());
}

bool DocView::OnClose(bool deleteWindow) {
    // Only a document's last view closes the document (and asks to save it): another view of it
    // closes alone, the document staying open and modified.
    wxDocument* document = GetDocument();
    // With two views the size is 2, so wxView::OnClose, which would close the document, is
    // skipped. With one it runs, and a refusal returns before the window is touched.
    const bool last = !document || document->GetViewsVector().size() <= 1;
    if (last && !wxView::OnClose(deleteWindow)) return false;
    if (window_) {
        // Detached before Destroy, since wx may delete the window later, when the View is already
        // gone.
        window_->detach();
        if (deleteWindow) window_->Destroy();
        window_.Release();
    }
    return true;
}

#if wxUSE_PRINTING_ARCHITECTURE
wxPrintout* DocView::OnCreatePrintout() {
    return window_ ? new ViewPrintout(*window_) : nullptr;
}
#endif

// Finds the DocView that wraps the sender, since wx leaves out the sending view only when given
// the wxView itself. A sender not found becomes null, and every view is updated.
void DocView::update_all_views(View* sender, long hint) {
    wxDocument* document = GetDocument();
    if (!document) return;
    wxView* wxSender = nullptr;
    for (wxView* v : document->GetViewsVector()) {
        auto* dv = dynamic_cast<DocView*>(v);
        if (dv && dv->view_.get() == sender) wxSender = v;
    }
    // Qualified because the member of the same name hides the free function here.
    platform::ui::update_all_views(*document, wxSender, hint);
}

std::string DocView::title() const {
    return GetDocument() ? from_wx(GetDocument()->GetUserReadableName()) : std::string();
}

// The view class is passed as null: CreateView builds views from the two factories instead.
ViewTemplate::ViewTemplate(wxDocManager* manager, const wxString& description, const wxString& filter,
                           const wxString& extension, const wxString& documentType, const wxString& viewType,
                           wxClassInfo* documentClass, ViewFactory view, FrameFactory frame, long flags)
    : wxDocTemplate(manager, description, filter, wxEmptyString, extension, documentType, viewType, documentClass,
                    nullptr, flags),
      view_(std::move(view)), frame_(std::move(frame)) {}

wxView* ViewTemplate::CreateView(wxDocument* document, long flags) {
    std::unique_ptr<View> shown = view_(*document);
    if (!shown) return nullptr;
    auto view = std::make_unique<DocView>(std::move(shown), frame_);
    // Set before OnCreate, because create_window reads the print title from GetDocument().
    view->SetDocument(document);
    if (!view->OnCreate(document, flags)) {
        document->RemoveView(view.get());
        return nullptr;
    }
    return view.release();
}

namespace {

// Fills its frame with the window made in it, and hands that window over once it is complete:
// a window added here is still being constructed.
class ViewWindowHolder : public wxPanel {
public:
    ViewWindowHolder(wxWindow* parent, wxDocument& document, ViewWindowReady ready)
        : wxPanel(parent, wxID_ANY, wxDefaultPosition, filling_size(parent)), document_(&document),
          ready_(std::move(ready)) {
        SetMinSize(wxDefaultSize);
        // AddChild uses the sizer unchecked, so it must exist before the first child is made.
        SetSizer(new wxBoxSizer(wxVERTICAL));
    }
    void AddChild(wxWindowBase* child) override {
        wxPanel::AddChild(child);
        auto* window = static_cast<wxWindow*>(child);
        GetSizer()->Add(window, 1, wxEXPAND);
        // A weak reference, as the window may be destroyed before the deferred call runs; ready_
        // is then not called.
        wxWeakRef<wxWindow> added(window);
        CallAfter([this, added] {
            if (auto* shown = dynamic_cast<ViewWindow*>(added.get()); shown && shown->view() && ready_)
                ready_(*shown, *document_);
        });
    }

private:
    wxDocument* document_;
    ViewWindowReady ready_;
};

} // namespace

FrameFactory held_view_frame(std::function<wxWindow*(wxDocument& document, wxView& view)> frame,
                             ViewWindowReady ready) {
    // Returns the holder, not the frame, so that DocView makes its window inside the holder and
    // AddChild sees it.
    return [frame = std::move(frame), ready = std::move(ready)](wxDocument& document, DocView& view) -> wxWindow* {
        wxWindow* child = frame ? frame(document, view) : nullptr;
        if (!child) return nullptr;
        auto* holder = new ViewWindowHolder(child, document, ready);
        if (!child->GetSizer()) {
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(holder, 1, wxEXPAND);
            child->SetSizer(sizer);
        }
        return holder;
    };
}

} // namespace platform::ui
