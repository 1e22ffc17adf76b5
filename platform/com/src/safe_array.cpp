// One-dimensional SAFEARRAY with any lower bound. The element type travels in a small
// header in front of the array, so an array can free what it owns without being told.
#include <platform/com/interfaces.h>
#include <platform/com/server.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Creates, reads, writes, copies and destroys one-dimensional arrays whose elements may own
// strings, variants or interface references. SafeArrayCreateVector allocates an ArrayBlock and
// gives out the address of its inner array; block_of steps back from that address to recover the
// element type. Single elements are found and range-checked by element_at and duplicated by
// copy_element, which decides what ownership a copy takes. The lock count holds off
// SafeArrayDestroy, so each lock or data access needs its matching release first.
struct ArrayBlock {
    VARTYPE vt;
    SAFEARRAY array;
};

// Valid only for a pointer that SafeArrayCreateVector returned; a SAFEARRAY built elsewhere has no
// block in front of it, and this would read foreign memory.
ArrayBlock* block_of(SAFEARRAY* array) {
    return reinterpret_cast<ArrayBlock*>(reinterpret_cast<char*>(array) - offsetof(ArrayBlock, array));
}

std::size_t element_size(VARTYPE vt) {
    switch (vt) {
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
        return sizeof(void*);
    case VT_VARIANT:
        return sizeof(VARIANT);
    default:
        return platform::com::detail::value_size(vt);
    }
}

// Tells readers of the descriptor which kind of cleanup the elements need. The code here goes by
// the type in the block instead.
USHORT features_of(VARTYPE vt) {
    switch (vt) {
    case VT_BSTR:
        return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_UNKNOWN:
        return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_DISPATCH:
        return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_VARIANT:
        return FADF_HAVEVARTYPE | FADF_VARIANT;
    default:
        return FADF_HAVEVARTYPE;
    }
}

// Returns null and sets a failure in *hr for a bad argument or index. With lower bound 5 and 3
// elements, indices 5 to 7 are valid, and index 7 lies 2 * cbElements bytes into the data.
void* element_at(SAFEARRAY* array, LONG* indices, HRESULT* hr) {
    if (!array || !indices) {
        *hr = E_INVALIDARG;
        return nullptr;
    }
    // Computed in 64 bits because index 2147483647 with lower bound -1 would overflow a LONG.
    const std::int64_t offset = static_cast<std::int64_t>(indices[0]) - array->rgsabound[0].lLbound;
    if (offset < 0 || offset >= static_cast<std::int64_t>(array->rgsabound[0].cElements)) {
        *hr = DISP_E_BADINDEX;
        return nullptr;
    }
    *hr = S_OK;
    return static_cast<char*>(array->pvData) + offset * array->cbElements;
}

// Also works on an array that was only partly filled: the storage starts zeroed, so untouched
// elements are null pointers or empty variants.
void free_elements(SAFEARRAY* array, VARTYPE vt) {
    const ULONG count = array->rgsabound[0].cElements;
    for (ULONG i = 0; i < count; ++i) {
        void* element = static_cast<char*>(array->pvData) + static_cast<std::size_t>(i) * array->cbElements;
        if (vt == VT_BSTR)
            SysFreeString(*static_cast<BSTR*>(element));
        else if (vt == VT_VARIANT)
            VariantClear(static_cast<VARIANT*>(element));
        else if ((vt == VT_UNKNOWN || vt == VT_DISPATCH) && *static_cast<IUnknown**>(element))
            (*static_cast<IUnknown**>(element))->Release();
    }
}

// Copies one element into place (the destination holds nothing yet).
HRESULT copy_element(VARTYPE vt, void* to, const void* from_value) {
    // from_value differs by type: for strings and interfaces it is the pointer itself, for the
    // other types it is the address of the value.
    switch (vt) {
    case VT_BSTR: {
        BSTR source = static_cast<BSTR>(const_cast<void*>(from_value));
        BSTR copy = nullptr;
        if (source) {
            // Copying by byte length keeps embedded NULs and odd byte counts, which a copy up to
            // the terminator would lose.
            copy = SysAllocStringByteLen(reinterpret_cast<const char*>(source), SysStringByteLen(source));
            if (!copy) return E_OUTOFMEMORY;
        }
        *static_cast<BSTR*>(to) = copy;
        return S_OK;
    }
    case VT_VARIANT:
        // VariantCopy clears its destination first, so the raw memory must be made a valid empty
        // variant beforehand.
        VariantInit(static_cast<VARIANT*>(to));
        return VariantCopy(static_cast<VARIANT*>(to), static_cast<const VARIANT*>(from_value));
    case VT_UNKNOWN:
    case VT_DISPATCH: {
        auto* unknown = static_cast<IUnknown*>(const_cast<void*>(from_value));
        // Interfaces are shared, not duplicated: the copy holds one more reference to the same
        // object.
        if (unknown) unknown->AddRef();
        *static_cast<IUnknown**>(to) = unknown;
        return S_OK;
    }
    default:
        std::memcpy(to, from_value, element_size(vt));
        return S_OK;
    }
}

} // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
    if (dims != 1 || !bounds) return nullptr;
    return SafeArrayCreateVector(vt, bounds[0].lLbound, bounds[0].cElements);
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lower_bound, ULONG elements) {
    // A size of zero means the type cannot be stored, and creation is refused below.
    const std::size_t size = element_size(vt);
    if (size == 0 || vt == VT_CY) return nullptr;
    // The upper bound lower_bound + elements - 1 must be a LONG.
    if (static_cast<std::int64_t>(lower_bound) + elements - 1 > std::numeric_limits<LONG>::max()) return nullptr;
    // The braces zero the whole block, so the lock count starts at 0 and pvData at null.
    auto* block = new (std::nothrow) ArrayBlock{};
    if (!block) return nullptr;
    block->vt = vt;
    SAFEARRAY& array = block->array;
    array.cDims = 1;
    array.fFeatures = features_of(vt);
    array.cbElements = static_cast<ULONG>(size);
    array.rgsabound[0].cElements = elements;
    array.rgsabound[0].lLbound = lower_bound;
    // An array without elements keeps a null pvData. For the rest, calloc's zero fill is what
    // makes each new element a valid empty value for free_elements.
    if (elements > 0) {
        array.pvData = std::calloc(elements, size);
        if (!array.pvData) {
            delete block;
            return nullptr;
        }
    }
    return &array;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
    if (!array) return S_OK;
    // A locked array is left fully intact, and the caller may try again after unlocking.
    if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
    ArrayBlock* block = block_of(array);
    // Elements go before their storage, since the pointers to release are read from it.
    if (array->pvData) free_elements(array, block->vt);
    std::free(array->pvData);
    delete block;
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) {
    return array ? array->cDims : 0;
}

UINT SafeArrayGetElemsize(SAFEARRAY* array) {
    return array ? array->cbElements : 0;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound) {
    if (!array || !bound) return E_INVALIDARG;
    if (dim != 1) return DISP_E_BADINDEX;
    *bound = array->rgsabound[0].lLbound;
    return S_OK;
}

// Lower bound 1 with 3 elements gives 3. An empty array gives one less than its lower bound, for
// example -1 for lower bound 0, so a loop from lower to upper bound does not run.
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound) {
    if (!array || !bound) return E_INVALIDARG;
    if (dim != 1) return DISP_E_BADINDEX;
    *bound =
        static_cast<LONG>(static_cast<std::int64_t>(array->rgsabound[0].lLbound) + array->rgsabound[0].cElements - 1);
    return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt) {
    if (!array || !vt) return E_INVALIDARG;
    *vt = block_of(array)->vt;
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
    if (!array) return E_INVALIDARG;
    ++array->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
    if (!array) return E_INVALIDARG;
    // Refusing the surplus unlock keeps the unsigned count from wrapping round to a huge value,
    // which would make the array impossible to destroy.
    if (array->cLocks == 0) return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
    if (!array || !data) return E_INVALIDARG;
    // Counts as a lock until SafeArrayUnaccessData is called. The pointer handed out is null for
    // an array without elements.
    ++array->cLocks;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
    return SafeArrayUnlock(array);
}

// The caller owns what it receives: a string to free, a reference to release or a variant to
// clear. The target is overwritten without being cleared first.
HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value) {
    HRESULT hr;
    void* element = element_at(array, indices, &hr);
    if (!element) return hr;
    if (!value) return E_INVALIDARG;
    const VARTYPE vt = block_of(array)->vt;
    switch (vt) {
    // The slot holds a pointer, and copy_element wants that pointer rather than the slot's
    // address.
    case VT_BSTR:
        return copy_element(vt, value, *static_cast<BSTR*>(element));
    case VT_UNKNOWN:
    case VT_DISPATCH:
        return copy_element(vt, value, *static_cast<IUnknown**>(element));
    default:
        return copy_element(vt, value, element);
    }
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value) {
    HRESULT hr;
    void* element = element_at(array, indices, &hr);
    if (!element) return hr;
    const VARTYPE vt = block_of(array)->vt;
    // For strings and interfaces a null value is legitimate and stores an empty element; the other
    // types need an address to read from.
    if (!value && vt != VT_BSTR && vt != VT_UNKNOWN && vt != VT_DISPATCH) return E_INVALIDARG;
    // Build the copy first, so a failed copy leaves the old element in place.
    alignas(VARIANT) unsigned char fresh[sizeof(VARIANT)];
    hr = copy_element(vt, fresh, value);
    if (FAILED(hr)) return hr;
    if (vt == VT_BSTR)
        SysFreeString(*static_cast<BSTR*>(element));
    else if (vt == VT_VARIANT)
        VariantClear(static_cast<VARIANT*>(element));
    else if ((vt == VT_UNKNOWN || vt == VT_DISPATCH) && *static_cast<IUnknown**>(element))
        (*static_cast<IUnknown**>(element))->Release();
    // Moves the bytes, and with them the ownership, into the slot; fresh must therefore not be
    // cleared afterwards.
    std::memcpy(element, fresh, array->cbElements);
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy) {
    if (!array || !copy) return E_INVALIDARG;
    *copy = nullptr;
    const VARTYPE vt = block_of(array)->vt;
    // The copy gets the same bounds and type but its own lock count of zero, even when the source
    // is locked.
    SAFEARRAY* result = SafeArrayCreateVector(vt, array->rgsabound[0].lLbound, array->rgsabound[0].cElements);
    if (!result) return E_OUTOFMEMORY;
    for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i) {
        const std::size_t offset = static_cast<std::size_t>(i) * array->cbElements;
        void* from = static_cast<char*>(array->pvData) + offset;
        void* to = static_cast<char*>(result->pvData) + offset;
        HRESULT hr;
        if (vt == VT_BSTR)
            hr = copy_element(vt, to, *static_cast<BSTR*>(from));
        else if (vt == VT_UNKNOWN || vt == VT_DISPATCH)
            hr = copy_element(vt, to, *static_cast<IUnknown**>(from));
        else
            hr = copy_element(vt, to, from);
        if (FAILED(hr)) {
            // The elements not reached yet are still zero, so destroying the partial result frees
            // just what was copied.
            SafeArrayDestroy(result);
            return hr;
        }
    }
    *copy = result;
    return S_OK;
}
