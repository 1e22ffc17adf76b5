#pragma once
// ActiveXIndicator: runs a user's indicator plug-in, an automation object created by ProgID,
// inside a sequence network. The plug-in is called late-bound by member name: it declares
// Version, Description, NumInSequences (1, 4, 5 or 6 price series), NumParams (0 to 3) and
// optionally ReqLength (days of data per output, 128 when unknown); it may take the instrument
// through BaseCode, BaseDelivery and BaseStrike; Calc(result, inputs...) gets every series as a
// by-reference array of doubles indexed by trading-day position, 1e100 where there is no value.
//
// Each bound indicator initialises COM on the thread that binds it and is used there only.
// Failures are shown in an "IndicatorPlug" warning box.
#include <ledra/date.h>
#include <ledra/safe_array_sequence.h>
#include <ledra/stock_code.h>

#include <platform/com/com.h>

#include <string>

namespace ledra {

class ActiveXIndicator : public SafeArraySequence {
public:
    ActiveXIndicator();
    // Takes its own reference on the plug-in and its own COM initialisation, so each of the
    // two destructors ends exactly one.
    ActiveXIndicator(const ActiveXIndicator& other);
    ~ActiveXIndicator() override;

    // Creates the plug-in by ProgID (CP932; null: the stored one).
    HRESULT bind(const char* prog_id = nullptr);
    void unbind();
    bool is_bound() const { return static_cast<bool>(dispatch_); }

    // Binds, reads the declarations and registers the inputs that Calc takes: close; then open,
    // high and low with four or more series; volume with five or more; open interest with six.
    // Declarations out of range are shown and leave the node without inputs (the result is still
    // 0); every node computation then fails.
    HRESULT init(const char* prog_id, RealSequence* open, RealSequence* high, RealSequence* low, RealSequence* close,
                 RealSequence* volume, RealSequence* open_interest);
    long num_params() const { return num_params_; }
    const std::string& prog_id() const { return prog_id_; }

    HRESULT get_version(long& value);
    HRESULT get_num_in_sequences(long& value);
    HRESULT get_num_params(long& value);
    // Description as CP932, at most 1024 bytes; unchanged on failure.
    HRESULT get_description(std::string& text);
    HRESULT get_param1(double& value);
    HRESULT get_param2(double& value);
    HRESULT get_param3(double& value);
    HRESULT set_param1(double value);
    HRESULT set_param2(double value);
    HRESULT set_param3(double value);

    // The warning box: class, method, code in lower-case hexadecimal and the detail when given.
    void show_ole_error(HRESULT hr, const char* method, const char* detail = nullptr) const;

    int set_node(int begin, int end) override;

    // A new array of the series' positions [begin, end), 1e100 where invalid; null when it
    // cannot be made.
    static SAFEARRAY* sequence_to_safearray(const RealSequence& s);
    // Days since 30 December 1899 (1970-01-01 is 25569); 0 for no date. Calendar arithmetic
    // only, the same in every time zone.
    static double date_to_windate(Date d);
    // The day of an OLE date's whole part; no date for 0 and for days the Date cannot hold.
    static Date windate_to_date(double windate);
    // The low bytes of the first seven characters made into a code.
    static StockCode bstr_to_stockcode(const OLECHAR* text);

private:
    HRESULT lookup(const char16_t* name, DISPID& id);
    HRESULT get_property(const char16_t* name, VARTYPE type, VARIANT& value);
    HRESULT get_long(const char16_t* name, long& value);
    HRESULT get_double(const char16_t* name, double& value);
    HRESULT put_property(const char16_t* name, VARIANT& value);
    HRESULT put_double(const char16_t* name, double value);
    HRESULT put_base();
    int calc(int begin, int end);

    platform::com::Ref<IDispatch> dispatch_;
    RealSequence* open_ = nullptr;
    RealSequence* high_ = nullptr;
    RealSequence* low_ = nullptr;
    RealSequence* close_ = nullptr;
    RealSequence* volume_ = nullptr;
    RealSequence* open_interest_ = nullptr;
    long num_in_sequences_ = 0;
    long num_params_ = 0;
    bool has_inputs_ = false;
    std::string prog_id_;
};

} // namespace ledra
