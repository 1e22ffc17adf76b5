#pragma once
// The characters a date edit takes: digits, "/" and the backspace; every other one is swallowed.
namespace tallybook {

constexpr bool IsDateEditCharacter(int character) {
    return (character >= '0' && character <= '9') || character == '/' || character == '\b';
}

} // namespace tallybook
