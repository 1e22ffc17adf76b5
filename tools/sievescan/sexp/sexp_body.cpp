#include "sexp/sexp_body.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "sexp/sexp_printer.h"

namespace sievescan {

void SexpBody::take_children(SexpBody*&, SexpBody*&) {}

void SexpBody::release() {
    if (constant_) return;
    if (--count_ > 0) return;
    // Dead objects wait on a chain threaded through next_dead_; each one hands its children over and
    // any child that dies with it joins the chain.
    SexpBody* dead = this;
    next_dead_ = nullptr;
    while (dead) {
        SexpBody* object = dead;
        dead = object->next_dead_;
        SexpBody* children[2] = {nullptr, nullptr};
        object->take_children(children[0], children[1]);
        for (SexpBody* child : children) {
            if (!child || child->constant_) continue;
            if (--child->count_ <= 0) {
                child->next_dead_ = dead;
                dead = child;
            }
        }
        const std::size_t bytes = object->charged_;
        delete object;
        SexpHeap::discharge(bytes);
    }
}

bool Sexp::pop(Sexp& element) {
    if (!is_list(object_)) return false;
    const auto* cell = static_cast<const List*>(object_);
    element = cell->car();
    *this = cell->cdr();
    return true;
}

void Symbol::print(std::ostream& out) const {
    out << name_;
}

ConstantSymbol* symbol_t() {
    static ConstantSymbol symbol("T");
    return &symbol;
}

ConstantSymbol* symbol_lambda() {
    static ConstantSymbol symbol("LAMBDA");
    return &symbol;
}

ConstantSymbol* symbol_quote() {
    static ConstantSymbol symbol("QUOTE");
    return &symbol;
}

void IntegerAtom::print(std::ostream& out) const {
    char text[16];
    auto end = std::to_chars(text, text + sizeof text, value_).ptr;
    out.write(text, end - text);
}

void RealAtom::print(std::ostream& out) const {
    // The general form with 6 significant digits, as a stream writes a double by default, but
    // independent of the stream's locale.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value_, std::chars_format::general, 6).ptr;
    out.write(text, end - text);
}

void StringAtom::print(std::ostream& out) const {
    out << '"' << text_ << '"';
}

List::List(std::uint32_t type, SexpBody* car, SexpBody* cdr) : SexpBody(type, false), car_(car), cdr_(cdr) {
    if (car_) car_->add_reference();
    if (cdr_) cdr_->add_reference();
}

List::~List() {
    // Normally release has taken the children already; this covers a cell destroyed any other way.
    if (car_) car_->release();
    if (cdr_) cdr_->release();
}

void List::set_cdr(SexpBody* cdr) {
    if (cdr) cdr->add_reference();
    if (cdr_) cdr_->release();
    cdr_ = cdr;
}

void List::print(std::ostream& out) const {
    print_value(out, const_cast<List*>(this));
}

void List::take_children(SexpBody*& first, SexpBody*& second) {
    first = std::exchange(car_, nullptr);
    second = std::exchange(cdr_, nullptr);
}

double number_value(const SexpBody* v) {
    if (!v) return 0;
    if (v->type() == type_word::integer) return static_cast<const IntegerAtom*>(v)->value();
    if (v->type() == type_word::real) return static_cast<const RealAtom*>(v)->value();
    return 0;
}

Sexp make_integer(std::int32_t value) {
    return make_sexp<IntegerAtom>(0, value);
}

Sexp make_real(double value) {
    return make_sexp<RealAtom>(0, value);
}

Sexp make_number(double value) {
    // The range is checked before converting: converting a real outside it to int is undefined.
    if (value >= -2147483648.0 && value <= 2147483647.0 && value == std::trunc(value))
        return make_integer(static_cast<std::int32_t>(value));
    return make_real(value);
}

Sexp make_symbol(std::string name) {
    const std::size_t bytes = name.size();
    return make_sexp<VolatileSymbol>(bytes, std::move(name));
}

Sexp make_string(std::string text) {
    const std::size_t bytes = text.size();
    return make_sexp<StringAtom>(bytes, std::move(text));
}

Sexp make_cons(SexpBody* car, SexpBody* cdr) {
    return make_sexp<List>(0, car, cdr);
}

} // namespace sievescan
