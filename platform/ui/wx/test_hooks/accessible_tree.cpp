#include "accessible_tree.h"

#include "../src/gtk_calls.h"

#include <sstream>

namespace platform::ui::detail {
namespace {

// ATK comes with the toolkit; its calls are looked up in the process rather than built against
// its headers.
struct Atk {
    void* (*root)() = gtk_call<void* (*)()>("atk_get_root");
    int (*child_count)(void*) = gtk_call<int (*)(void*)>("atk_object_get_n_accessible_children");
    void* (*ref_child)(void*, int) = gtk_call<void* (*)(void*, int)>("atk_object_ref_accessible_child");
    const char* (*name)(void*) = gtk_call<const char* (*)(void*)>("atk_object_get_name");
    const char* (*description)(void*) = gtk_call<const char* (*)(void*)>("atk_object_get_description");
    int (*role)(void*) = gtk_call<int (*)(void*)>("atk_object_get_role");
    const char* (*role_name)(int) = gtk_call<const char* (*)(int)>("atk_role_get_name");
    int (*index_in_parent)(void*) = gtk_call<int (*)(void*)>("atk_object_get_index_in_parent");
    void* (*parent)(void*) = gtk_call<void* (*)(void*)>("atk_object_get_parent");
    void* (*ref_states)(void*) = gtk_call<void* (*)(void*)>("atk_object_ref_state_set");
    void (*unref)(void*) = gtk_call<void (*)(void*)>("g_object_unref");

    bool usable() const {
        return root && child_count && ref_child && name && description && role && role_name && index_in_parent &&
               parent && ref_states && unref;
    }
};

const char* or_empty(const char* text) {
    return text ? text : "";
}

// A reader walks what the objects say of themselves: their children, and each child's place
// and parent, as it moves through them. Deep or wide trees are cut where no window goes.
constexpr int kDeepest = 64;
constexpr int kMostObjects = 20000;

void read(const Atk& atk, void* object, int depth, int& count, std::ostringstream& out) {
    if (++count > kMostObjects || depth > kDeepest) return;
    const int role = atk.role(object);
    out << std::string(2 * depth, ' ') << or_empty(atk.role_name(role)) << '\t' << or_empty(atk.name(object)) << '\t'
        << or_empty(atk.description(object)) << '\n';
    (void)atk.index_in_parent(object);
    (void)atk.parent(object);
    if (void* states = atk.ref_states(object)) atk.unref(states);
    const int children = atk.child_count(object);
    for (int i = 0; i < children; ++i) {
        void* child = atk.ref_child(object, i);
        if (!child) continue;
        read(atk, child, depth + 1, count, out);
        atk.unref(child);
    }
}

} // namespace

std::string read_accessible_tree() {
    static const Atk atk;
    if (!atk.usable()) return {};
    void* root = atk.root();
    if (!root) return {};
    std::ostringstream out;
    int count = 0;
    read(atk, root, 0, count, out);
    return out.str();
}

} // namespace platform::ui::detail
