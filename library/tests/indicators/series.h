#pragma once
// Input series for the indicator tests: values at consecutive positions from a start position,
// `gap` marking an invalid position, and readers that turn an output back into such a table.
#include <ledra/sequence.h>

#include "wide_kernels.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace indtest {

inline constexpr float gap = std::numeric_limits<float>::lowest();
inline constexpr int start = 100;

class Series : public ledra::RealSequence {
public:
    explicit Series(const std::vector<float>& values, int first = start)
    {
        begin_ = first;
        end_ = first + static_cast<int>(values.size());
        exp_ = -2;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int p = first + static_cast<int>(i);
            if (values[i] == gap) continue;
            values_[p] = values[i];
            invalid_[p] = 0;
        }
    }
    int set_node(int, int) override { return 0; }
};

// A test name from a case's description.
inline std::string case_name(const char* text)
{
    std::string name;
    for (const char* p = text; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// The output's range as the table it was built from: its first position and its values, `gap`
// where a position is invalid.
struct Output {
    int begin;
    std::vector<float> values;
};

inline Output read(const ledra::RealSequence& s)
{
    Output out{s.begin(), {}};
    for (int p = s.begin(); p < s.end(); ++p)
        out.values.push_back(s.is_valid(p) ? s.get(p) : gap);
    return out;
}

inline std::string show(const std::vector<float>& v)
{
    std::string text;
    for (float x : v)
        text += (x == gap ? std::string("*") : std::to_string(x)) + " ";
    return text;
}

// Values agree to a relative 1e-5 (the indicators compute in single precision).
inline ::testing::AssertionResult same(const Output& got, int begin, const std::vector<float>& want)
{
    bool ok = got.begin == begin && got.values.size() == want.size();
    for (std::size_t i = 0; ok && i < want.size(); ++i) {
        const float a = got.values[i], b = want[i];
        if (a == gap || b == gap)
            ok = a == b;
        else
            ok = std::fabs(a - b) <= 1e-5f * std::fmax(1.0f, std::fabs(b));
    }
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got begin " << got.begin << ": " << show(got.values) << "\nwant begin "
                                         << begin << ": " << show(want);
}

} // namespace indtest

namespace indtest {

// The nodes of one small network, destroyed with it.
struct Net {
    std::vector<std::unique_ptr<ledra::SequenceNetworkNode>> nodes;
    template <class T, class... A> T& add(A&&... args)
    {
        T* node = new T(std::forward<A>(args)...);
        nodes.emplace_back(node);
        return *node;
    }
};

// The forms a kernel may take: plain, the lane kernels alone (a processor without the widest
// registers) and the widest registers' (each where the processor has it; else the one before).
enum class KernelForm { plain, lanes, widest };

// A test run in every form, which must all give the same results.
class EveryKernelForm : public ::testing::TestWithParam<KernelForm> {
protected:
    void SetUp() override
    {
        if (GetParam() == KernelForm::lanes)
            ledra::detail::use_lane_kernels_only();
        else
            ledra::detail::use_wide_kernels(GetParam() == KernelForm::widest);
    }
    void TearDown() override { ledra::detail::use_wide_kernels(true); }
};

inline const auto every_kernel_form = ::testing::Values(KernelForm::plain, KernelForm::lanes, KernelForm::widest);

inline std::string kernel_form_name(const ::testing::TestParamInfo<KernelForm>& info)
{
    return info.param == KernelForm::plain ? "Plain" : info.param == KernelForm::lanes ? "Lanes" : "Wide";
}

} // namespace indtest
