#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "sexp/sexp_heap.h"

namespace sievescan {

// Type words of the kinds of value; the tests below look at bits of them.
namespace type_word {
constexpr std::uint32_t volatile_symbol = 0x80;
constexpr std::uint32_t constant_symbol = 0x90;
constexpr std::uint32_t integer = 9;
constexpr std::uint32_t real = 10;
constexpr std::uint32_t string = 16;
constexpr std::uint32_t list = 0x4000;
constexpr std::uint32_t lambda = 0x4800;
constexpr std::uint32_t library_atom = 0x8000;
} // namespace type_word

class Sexp;

// Base of every value. NIL is no object: a null pointer. Objects are reference counted and never move;
// each owner (a handle, a list cell, a binding) holds one count on the object it refers to directly.
class SexpBody {
public:
    SexpBody(const SexpBody&) = delete;
    SexpBody& operator=(const SexpBody&) = delete;

    std::uint32_t type() const { return type_; }
    std::int32_t count() const { return count_; }

    void add_reference() {
        if (!constant_) ++count_;
    }
    // Drops one count; an object that reaches 0 is destroyed together with every object that only it
    // kept alive. This runs as a loop, so a long or deeply nested list cannot exhaust the stack.
    void release();

    // Writes an atom's printed form; lists are written by print_value, which limits their nesting.
    virtual void print(std::ostream& out) const = 0;

protected:
    SexpBody(std::uint32_t type, bool constant) : type_(type), constant_(constant) {}
    virtual ~SexpBody() = default;

    // A list cell hands over the car and cdr it counts, so that release can drop them without recursion.
    virtual void take_children(SexpBody*& first, SexpBody*& second);

private:
    template <class T, class... Args> friend Sexp make_sexp(std::size_t extra_bytes, Args&&... args);

    std::uint32_t type_;
    std::int32_t count_ = 0;
    bool constant_;
    std::size_t charged_ = 0;
    SexpBody* next_dead_ = nullptr;
};

// Type tests of the language.
inline bool is_number(const SexpBody* v) {
    return v && (v->type() & 8);
}
inline bool is_symbol(const SexpBody* v) {
    return v && (v->type() & 0x80);
}
inline bool is_list(const SexpBody* v) {
    return v && (v->type() & 0x4000);
}
inline bool is_lambda(const SexpBody* v) {
    return v && v->type() == type_word::lambda;
}
inline bool is_library_atom(const SexpBody* v) {
    return v && v->type() == type_word::library_atom;
}

// The owning handle: holds one count on its object (or NIL).
class Sexp {
public:
    Sexp() = default;
    Sexp(SexpBody* object) : object_(object) {
        if (object_) object_->add_reference();
    }
    Sexp(const Sexp& other) : Sexp(other.object_) {}
    Sexp(Sexp&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Sexp& operator=(const Sexp& other) { return *this = other.object_; }
    Sexp& operator=(Sexp&& other) noexcept {
        if (this != &other) {
            SexpBody* old = std::exchange(object_, std::exchange(other.object_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    Sexp& operator=(SexpBody* object) {
        if (object) object->add_reference();
        SexpBody* old = std::exchange(object_, object);
        if (old) old->release();
        return *this;
    }
    ~Sexp() {
        if (object_) object_->release();
    }

    SexpBody* get() const { return object_; }
    SexpBody* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    void clear() { *this = nullptr; }
    // For walking a list: element becomes the car and this handle moves on to the cdr. Returns false,
    // changing nothing, when this handle holds no list cell.
    bool pop(Sexp& element);

private:
    SexpBody* object_ = nullptr;
};

// The non-owning handle, for walking values that an owner keeps alive.
using SexpRef = SexpBody*;

// Makes an object with its bytes (and extra_bytes of payload) charged to the heap; throws
// HeapExhausted past the limit.
template <class T, class... Args> Sexp make_sexp(std::size_t extra_bytes, Args&&... args) {
    const std::size_t bytes = sizeof(T) + extra_bytes;
    SexpHeap::charge(bytes);
    T* object;
    try {
        object = new T(std::forward<Args>(args)...);
    } catch (...) {
        SexpHeap::discharge(bytes);
        throw;
    }
    object->charged_ = bytes;
    return Sexp(object);
}

class Symbol : public SexpBody {
public:
    const std::string& name() const { return name_; }
    void print(std::ostream& out) const override;

protected:
    Symbol(std::uint32_t type, bool constant, std::string name) : SexpBody(type, constant), name_(std::move(name)) {}

private:
    std::string name_;
};

// A symbol read from the program text.
class VolatileSymbol : public Symbol {
public:
    explicit VolatileSymbol(std::string name) : Symbol(type_word::volatile_symbol, false, std::move(name)) {}
};

// A symbol that is never counted nor destroyed while a program runs (T, LAMBDA, QUOTE, and those made
// by SvInterpreter::make_constant_symbol).
class ConstantSymbol : public Symbol {
public:
    explicit ConstantSymbol(std::string name) : Symbol(type_word::constant_symbol, true, std::move(name)) {}
    ~ConstantSymbol() override = default;
};

ConstantSymbol* symbol_t();
ConstantSymbol* symbol_lambda();
ConstantSymbol* symbol_quote();

class IntegerAtom : public SexpBody {
public:
    explicit IntegerAtom(std::int32_t value) : SexpBody(type_word::integer, false), value_(value) {}
    std::int32_t value() const { return value_; }
    void print(std::ostream& out) const override;

private:
    std::int32_t value_;
};

class RealAtom : public SexpBody {
public:
    explicit RealAtom(double value) : SexpBody(type_word::real, false), value_(value) {}
    double value() const { return value_; }
    void print(std::ostream& out) const override;

private:
    double value_;
};

class StringAtom : public SexpBody {
public:
    explicit StringAtom(std::string text) : SexpBody(type_word::string, false), text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    void print(std::ostream& out) const override;

private:
    std::string text_;
};

// A list cell. The car and cdr are counted by the cell; a cell is built before it is shared, and only
// the reader appends to the end of a list it is still building.
class List : public SexpBody {
public:
    List(SexpBody* car, SexpBody* cdr) : List(type_word::list, car, cdr) {}
    ~List() override;

    SexpBody* car() const { return car_; }
    SexpBody* cdr() const { return cdr_; }
    void set_cdr(SexpBody* cdr);
    void print(std::ostream& out) const override;

protected:
    List(std::uint32_t type, SexpBody* car, SexpBody* cdr);
    void take_children(SexpBody*& first, SexpBody*& second) override;

private:
    SexpBody* car_;
    SexpBody* cdr_;
};

// A cell whose car is the symbol LAMBDA: the head of a function.
class LambdaExp : public List {
public:
    LambdaExp(SexpBody* car, SexpBody* cdr) : List(type_word::lambda, car, cdr) {}
};

// The name of a symbol (v must be one).
inline const std::string& symbol_name(const SexpBody* v) {
    return static_cast<const Symbol*>(v)->name();
}

// Helpers for code that walks values.
inline SexpBody* car_of(const SexpBody* v) {
    return is_list(v) ? static_cast<const List*>(v)->car() : nullptr;
}
inline SexpBody* cdr_of(const SexpBody* v) {
    return is_list(v) ? static_cast<const List*>(v)->cdr() : nullptr;
}
// The number value of an IntegerAtom or RealAtom (0 for anything else).
double number_value(const SexpBody* v);

Sexp make_integer(std::int32_t value);
Sexp make_real(double value);
// An IntegerAtom when value is whole and within the 32-bit range, otherwise a RealAtom.
Sexp make_number(double value);
Sexp make_symbol(std::string name);
Sexp make_string(std::string text);
Sexp make_cons(SexpBody* car, SexpBody* cdr);

} // namespace sievescan
