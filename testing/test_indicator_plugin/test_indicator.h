#pragma once
// What a test sets up in the test indicator plug-in and what the plug-in records, reached through
// the module's exported TestIndicatorSetUp and TestIndicatorRecorded.
#include <platform/com/com.h>

struct TestIndicatorSetup {
    LONG num_in_sequences = 1;
    LONG num_params = 0;
    LONG req_length = 0;         // 0: the plug-in does not have ReqLength
    bool knows_base = true;      // false: BaseCode, BaseDelivery and BaseStrike are unknown names
    HRESULT base_failure = S_OK; // what putting BaseCode returns
    HRESULT calc_failure = S_OK; // Calc fails with this and an error object carrying the description
    const char* calc_description = "";
    bool replace_result = false;   // Calc stores a new result array, destroying the one it received
    HRESULT param2_failure = S_OK; // what putting Param2 returns
    bool has_description = true;   // false: reading Description fails as an unknown member
};

struct TestIndicatorRecord {
    int calc_calls = 0;
    int base_puts = 0; // puts of BaseCode, BaseDelivery and BaseStrike together
    char base_code[16] = {};
    double base_delivery = 0;
    double base_strike = 0;
    int inputs = 0; // arrays after the result in the last Calc
    LONG lower[6] = {};
    ULONG count[6] = {};
    LONG result_lower = 0;
    ULONG result_count = 0;
    bool result_prefilled = false; // every element of the received result array was 1e100
};

using TestIndicatorSetUpFunction = void (*)(const TestIndicatorSetup*);
using TestIndicatorRecordedFunction = const TestIndicatorRecord* (*)();

inline constexpr const char* test_indicator_prog_id = "TestPlug.Indicator";
