/*
 * Runs an Automation object as an indicator in the network of sequences. init binds the object by
 * its ProgID, asks how many series and how much history it needs, and registers the dependencies;
 * set_node computes only after that. Each computation first puts the properties of the base stock,
 * then passes the result and the input series to Calc as arrays of doubles, and lets
 * SafeArraySequence read the result through array_. A set dispatch_ also means that one
 * CoInitialize is still to be undone, which unbind does.
 */
#include <ledra/activex_indicator.h>
#include <ledra/stock.h>

#include <platform/message_box.h>
#include <platform/text_encoding.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ledra {

namespace {

constexpr std::size_t MaxProgIdChars = 256;
constexpr std::size_t MaxText = 1024;

// CP932 text cut to at most MaxText bytes, never inside a double-byte character.
std::string bounded_text(std::string text)
{
    if (text.size() <= MaxText) return text;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // These are the lead bytes of double-byte characters. One found at offset 1023 would end
        // at 1025, so the text is cut to 1023 bytes.
        const std::size_t width = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
        if (i + width > MaxText) break;
        i += width;
    }
    text.resize(i);
    return text;
}

// Days from 1970-01-01 of a proleptic Gregorian day, and back.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d)
{
    // The year is counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Division rounds towards zero, so negative years are shifted by 399 to land in the right
    // block of 400 years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the year becomes 1969: era 4, yoe 369, doy 306, doe 135080. 4 * 146097 +
    // 135080 is 719468, so the result is 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civil_from_days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The leap days are taken out first, so that dividing by 365 gives the year within the block.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March as 0. Day 306 gives mp 10, which becomes January, and d
    // becomes 1.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

constexpr double Epoch = 25569; // 1970-01-01 as an OLE date

// The arguments of one Calc call: arrays[0] is the result, then the inputs in their order.
class CalcArguments {
public:
    ~CalcArguments()
    {
        // Whatever each argument holds now is ours, whether the plug-in replaced it or not.
        for (SAFEARRAY* array : arrays_) SafeArrayDestroy(array);
    }
    bool add(SAFEARRAY* array)
    {
        // Refusing null here lets the caller treat a failed allocation like any other error.
        if (!array) return false;
        arrays_.push_back(array);
        return true;
    }
    SAFEARRAY* result() const { return arrays_.empty() ? nullptr : arrays_[0]; }
    // Automation wants the last argument first.
    std::vector<VARIANT> variants()
    {
        std::vector<VARIANT> v(arrays_.size());
        for (std::size_t k = 0; k < arrays_.size(); ++k) {
            // With the result and one input, the input goes to v[0] and the result to v[1].
            VARIANT& arg = v[arrays_.size() - 1 - k];
            VariantInit(&arg);
            arg.vt = VT_BYREF | VT_ARRAY | VT_R8;
            // Points into arrays_, so that the callee can replace the array. No array may be added
            // while these variants are in use, since the vector could move its elements.
            arg.pparray = &arrays_[k];
        }
        return v;
    }

private:
    std::vector<SAFEARRAY*> arrays_;
};

} // namespace

ActiveXIndicator::ActiveXIndicator() : SafeArraySequence(nullptr) {}

ActiveXIndicator::ActiveXIndicator(const ActiveXIndicator& other)
    : SafeArraySequence(other), open_(other.open_), high_(other.high_), low_(other.low_), close_(other.close_),
      volume_(other.volume_), open_interest_(other.open_interest_), num_in_sequences_(other.num_in_sequences_),
      num_params_(other.num_params_), has_inputs_(other.has_inputs_), prog_id_(other.prog_id_)
{
    // array_ is only lent during calc, so a copy must not keep the pointer.
    array_ = nullptr;
    // The copy makes its own CoInitialize, because its unbind will undo one. If that fails, the
    // copy stays unbound.
    if (other.dispatch_ && SUCCEEDED(CoInitialize(nullptr))) dispatch_ = other.dispatch_;
}

ActiveXIndicator::~ActiveXIndicator() { unbind(); }

HRESULT ActiveXIndicator::bind(const char* prog_id)
{
    // A second bind replaces the first rather than leaking its reference and initialisation.
    unbind();
    // A thread that is already initialised gives S_FALSE, which is a success and must be undone as
    // well.
    HRESULT hr = CoInitialize(nullptr);
    if (FAILED(hr)) return hr;
    std::u16string name = platform::text::cp932_to_utf16(prog_id ? prog_id : prog_id_);
    if (name.size() > MaxProgIdChars) name.resize(MaxProgIdChars);
    CLSID clsid{};
    platform::com::Ref<IUnknown> unknown;
    hr = CLSIDFromProgID(name.c_str(), &clsid);
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                              unknown.put_void());
    if (SUCCEEDED(hr)) dispatch_ = unknown.query<IDispatch>(&hr);
    // Unbound, nothing will end the initialisation later.
    if (FAILED(hr)) CoUninitialize();
    return FAILED(hr) ? hr : S_OK;
}

void ActiveXIndicator::unbind()
{
    if (!dispatch_) return;
    // The object must be released while COM is still initialised on this thread.
    dispatch_.reset();
    CoUninitialize();
}

HRESULT ActiveXIndicator::init(const char* prog_id, RealSequence* open, RealSequence* high, RealSequence* low,
                               RealSequence* close, RealSequence* volume, RealSequence* open_interest)
{
    prog_id_ = prog_id ? prog_id : "";
    HRESULT hr = bind(nullptr);
    if (FAILED(hr)) {
        show_ole_error(hr, "(クラスオブジェクト作成失敗)");
        return hr;
    }
    long n = 0;
    hr = get_num_in_sequences(n);
    if (FAILED(hr)) {
        show_ole_error(hr, "NumInSequences");
        return hr;
    }
    // 1 means the close alone, 4 open, high, low and close, 5 adds the volume and 6 the open
    // interest.
    if (n != 1 && n != 4 && n != 5 && n != 6) {
        show_ole_error(0, "NumInSequences", "値は1、4、5、6のいずれかでなければなりません。");
        return 0;
    }
    long params = 0;
    hr = get_num_params(params);
    if (FAILED(hr)) {
        show_ole_error(hr, "NumParams");
        return hr;
    }
    if (params < 0 || params > 3) {
        show_ole_error(0, "NumParams", "値は0以上3以下でなければなりません。");
        return 0;
    }
    long length = 128;
    hr = get_long(u"ReqLength", length);
    // ReqLength is optional; without it 128 positions are assumed, which makes a lag of 127.
    if (hr == DISP_E_UNKNOWNNAME) {
        length = 128;
    } else if (FAILED(hr)) {
        show_ole_error(hr, "ReqLength");
        return hr;
    }
    // Every series Calc is to receive must be there.
    if (!close || (n >= 4 && (!open || !high || !low)) || (n >= 5 && !volume) || (n >= 6 && !open_interest))
        return E_POINTER;

    // Nothing below can be refused any more, so the counts and the series are stored together.
    num_in_sequences_ = n;
    num_params_ = params;
    open_ = open;
    high_ = high;
    low_ = low;
    close_ = close;
    volume_ = volume;
    open_interest_ = open_interest;
    // A plug-in may claim any length: the window holds 8192 positions and a series needs at least
    // the day it is on, and a lag outside that would overflow the sums of lags along the network.
    if (length < 1) length = 1;
    if (length > RealSequence::Size) length = RealSequence::Size;
    // The length includes the current position, so a length of 1 gives a lag of 0.
    const int lag = static_cast<int>(length - 1);
    depends_on(*close, lag);
    if (n >= 4) {
        depends_on(*open, lag);
        depends_on(*high, lag);
        depends_on(*low, lag);
    }
    if (n >= 5) depends_on(*volume, lag);
    if (n >= 6) depends_on(*open_interest, lag);
    // Set last, as set_node takes it as the sign that the series pointers may be used.
    has_inputs_ = true;
    return 0;
}

HRESULT ActiveXIndicator::lookup(const char16_t* name, DISPID& id)
{
    if (!dispatch_) return E_POINTER;
    // GetIDsOfNames wants a pointer to writable text, hence the copy.
    std::u16string text(name);
    LPOLESTR names[] = {text.data()};
    id = DISPID_UNKNOWN;
    return dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
}

HRESULT ActiveXIndicator::get_property(const char16_t* name, VARTYPE type, VARIANT& value)
{
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = lookup(name, id);
    if (FAILED(hr)) return hr;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
    // The object may answer in another type, such as a short integer, so the answer is converted
    // to the wanted one. The caller must have initialised value.
    if (SUCCEEDED(hr)) hr = VariantChangeType(&value, &result, 0, type);
    VariantClear(&result);
    return hr;
}

HRESULT ActiveXIndicator::get_long(const char16_t* name, long& value)
{
    VARIANT v;
    VariantInit(&v);
    HRESULT hr = get_property(name, VT_I4, v);
    // On failure value keeps what it held.
    if (SUCCEEDED(hr)) value = v.lVal;
    VariantClear(&v);
    return hr;
}

HRESULT ActiveXIndicator::get_double(const char16_t* name, double& value)
{
    VARIANT v;
    VariantInit(&v);
    HRESULT hr = get_property(name, VT_R8, v);
    if (SUCCEEDED(hr)) value = v.dblVal;
    VariantClear(&v);
    return hr;
}

HRESULT ActiveXIndicator::put_property(const char16_t* name, VARIANT& value)
{
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = lookup(name, id);
    if (FAILED(hr)) return hr;
    // Automation requires the new value of a property to be passed as an argument named
    // DISPID_PROPERTYPUT.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    return dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                             nullptr);
}

HRESULT ActiveXIndicator::put_double(const char16_t* name, double value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    // A double holds no resource, so v needs no clearing.
    return put_property(name, v);
}

HRESULT ActiveXIndicator::get_version(long& value) { return get_long(u"Version", value); }

HRESULT ActiveXIndicator::get_num_in_sequences(long& value) { return get_long(u"NumInSequences", value); }

HRESULT ActiveXIndicator::get_num_params(long& value) { return get_long(u"NumParams", value); }

HRESULT ActiveXIndicator::get_description(std::string& text)
{
    VARIANT v;
    VariantInit(&v);
    HRESULT hr = get_property(u"Description", VT_BSTR, v);
    // Converted before v is cleared, because clearing frees the string.
    if (SUCCEEDED(hr)) text = bounded_text(platform::com::cp932_from_bstr(v.bstrVal));
    VariantClear(&v);
    return hr;
}

HRESULT ActiveXIndicator::get_param1(double& value) { return get_double(u"Param1", value); }

HRESULT ActiveXIndicator::get_param2(double& value) { return get_double(u"Param2", value); }

HRESULT ActiveXIndicator::get_param3(double& value) { return get_double(u"Param3", value); }

HRESULT ActiveXIndicator::set_param1(double value) { return put_double(u"Param1", value); }

HRESULT ActiveXIndicator::set_param2(double value) { return put_double(u"Param2", value); }

HRESULT ActiveXIndicator::set_param3(double value) { return put_double(u"Param3", value); }

void ActiveXIndicator::show_ole_error(HRESULT hr, const char* method, const char* detail) const
{
    char code[16];
    // Shown as unsigned hexadecimal, so DISP_E_UNKNOWNNAME appears as 80020006.
    std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(hr));
    std::string text = "IndicatorPlugのメソッドの呼び出しに失敗しました。\n\nクラス ";
    text += prog_id_;
    text += "\nメソッド ";
    text += method ? method : "";
    text += "\nコード ";
    text += code;
    if (detail) {
        text += '\n';
        text += detail;
    }
    platform::message_box(text, "IndicatorPlug", platform::MbButtons::Ok, platform::MbIcon::Warning);
}

HRESULT ActiveXIndicator::put_base()
{
    const Stock* base = base_stock();
    // Without such a base there is nothing to pass on, and that counts as success.
    if (!base || !base->index_rec() || !*base->index_rec()) return S_OK;
    const StockCode& code = base->code();
    // The code need not end in a zero byte, so its length is bounded by its size.
    platform::com::Bstr text =
        platform::com::Bstr::from_cp932(std::string(code.c_str(), strnlen(code.c_str(), sizeof(StockCode))));
    if (!text) return E_OUTOFMEMORY;
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    // v only borrows the string, which text frees; clearing v would free it a second time.
    v.bstrVal = text.get();
    HRESULT hr = put_property(u"BaseCode", v);
    // The first property that cannot be put ends the series: without BaseCode, the delivery and
    // the strike are not tried.
    if (FAILED(hr)) return hr;
    VariantInit(&v);
    v.vt = VT_DATE;
    v.date = date_to_windate(base->delivery());
    hr = put_property(u"BaseDelivery", v);
    if (FAILED(hr)) return hr;
    return put_double(u"BaseStrike", base->strike());
}

int ActiveXIndicator::set_node(int begin, int end)
{
    if (!dispatch_ || !has_inputs_) return -1;
    HRESULT hr = put_base();
    // An object that does not know these properties can still calculate, so an unknown name is no
    // error here.
    if (FAILED(hr) && hr != DISP_E_UNKNOWNNAME) {
        show_ole_error(hr, "BaseCode, BaseDelivery, BaseStrike");
        return -1;
    }
    return calc(begin, end);
}

int ActiveXIndicator::calc(int begin, int end)
{
    const int e = close_->end();
    // The result starts at the latest of the begins compared here and ends with the close. With
    // the close from 5, the volume from 20 and an end of 100, it covers 20 to 99, which is 80
    // elements.
    int l = close_->begin() > 0 ? close_->begin() : 0;
    if (num_in_sequences_ >= 4 && open_->begin() > l) l = open_->begin();
    if (num_in_sequences_ >= 5 && volume_->begin() > l) l = volume_->begin();
    if (num_in_sequences_ >= 6 && open_interest_->begin() > l) l = open_interest_->begin();
    if (l >= e) return -1;

    CalcArguments args;
    // The lower bound is l, so an index in the array is the position in the series.
    SAFEARRAY* result = SafeArrayCreateVector(VT_R8, l, static_cast<ULONG>(e - l));
    // Ownership passes to args at once, so the returns below free the array.
    if (!args.add(result)) return -1;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(result, &data))) return -1;
    // Elements that Calc does not write thus count as having no value.
    for (int i = 0; i < e - l; ++i) static_cast<double*>(data)[i] = NoValue;
    // The array must be unlocked before the call, since a locked one cannot be resized or
    // destroyed.
    SafeArrayUnaccessData(result);

    std::vector<const RealSequence*> inputs;
    if (num_in_sequences_ == 1) {
        inputs = {close_};
    } else {
        // Calc tells its arguments apart by place alone, so this order is part of the interface.
        inputs = {open_, high_, low_, close_};
        if (num_in_sequences_ >= 5) inputs.push_back(volume_);
        if (num_in_sequences_ >= 6) inputs.push_back(open_interest_);
    }
    for (const RealSequence* input : inputs)
        if (!args.add(sequence_to_safearray(*input))) return -1;

    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = lookup(u"Calc", id);
    platform::com::ExceptionInfo exception;
    if (SUCCEEDED(hr)) {
        std::vector<VARIANT> variants = args.variants();
        DISPPARAMS params{variants.data(), nullptr, static_cast<UINT>(variants.size()), 0};
        // What Calc returns is dropped; its values come back through the first argument.
        VARIANT ignored;
        VariantInit(&ignored);
        UINT argument_error = 0;
        hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &ignored, &exception,
                               &argument_error);
        VariantClear(&ignored);
    }
    if (SUCCEEDED(hr)) {
        // Asked for again, because Calc may have put another array in its place. array_ is reset
        // right after use, as args destroys the array on return.
        array_ = args.result();
        const int r = SafeArraySequence::set_node(begin, end);
        array_ = nullptr;
        return r < 0 ? r : 0;
    }
    if (hr == DISP_E_EXCEPTION) {
        // An object may put off filling in the error details, so it is asked to do so before the
        // description is read.
        if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
        const std::string detail = bounded_text(platform::com::cp932_from_bstr(exception.bstrDescription));
        show_ole_error(hr, "Calc", detail.c_str());
    } else {
        show_ole_error(hr, "Calc");
    }
    return -1;
}

// Each array keeps the bounds of its own series, and the caller must destroy it. Null means that
// it could not be made; an empty series gives an array without elements.
SAFEARRAY* ActiveXIndicator::sequence_to_safearray(const RealSequence& s)
{
    const int begin = s.begin();
    const int count = s.end() - begin;
    if (count < 0) return nullptr;
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, begin, static_cast<ULONG>(count));
    if (!array) return nullptr;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) {
        SafeArrayDestroy(array);
        return nullptr;
    }
    double* elements = static_cast<double*>(data);
    // Positions without a valid value are passed as NoValue and are not read.
    for (int i = 0; i < count; ++i)
        elements[i] = s.is_valid(begin + i) ? static_cast<double>(s.get(begin + i)) : NoValue;
    SafeArrayUnaccessData(array);
    return array;
}

double ActiveXIndicator::date_to_windate(Date d)
{
    // No date becomes 0, which windate_to_date turns back into no date. 1970-01-02 becomes 25570.
    if (!d) return 0.0;
    const std::int64_t days = days_from_civil(d.year(), static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return static_cast<double>(days) + Epoch;
}

Date ActiveXIndicator::windate_to_date(double windate)
{
    // NaN and infinity are refused here, because converting them to an integer is undefined.
    if (windate == 0.0 || !std::isfinite(windate)) return Date();
    // The fraction is the time of day and is dropped: 25569.75 is still 1970-01-01.
    const double whole = std::trunc(windate);
    // Far outside the years a Date holds (1944 to 2071) there is nothing to convert.
    if (std::fabs(whole) > 1e7) return Date();
    std::int64_t y = 0;
    unsigned m = 0, d = 0;
    civil_from_days(static_cast<std::int64_t>(whole) - static_cast<std::int64_t>(Epoch), y, m, d);
    // The bound above only keeps the numbers small; the years themselves are checked here.
    if (y < 1944 || y > 2071) return Date();
    return Date(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
}

StockCode ActiveXIndicator::bstr_to_stockcode(const OLECHAR* text)
{
    // At most 7 of the 8 bytes are filled, so a zero byte always ends the code.
    char bytes[8] = {};
    // Only the low byte of each character is kept, which leaves ASCII unchanged. A null text gives
    // an empty string of bytes.
    for (int i = 0; text && i < 7 && text[i]; ++i) bytes[i] = static_cast<char>(text[i] & 0xFF);
    return StockCode(bytes);
}

} // namespace ledra
