#pragma once
// Reads a database file byte by byte, without the library (whose load would take the
// database's lock): what a test checks after a program has written it.
#include <testing/db_fixture_builder.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class DbFileReader {
public:
    // False when the file cannot be read or is shorter than its tables.
    bool load(const std::string& path);

    // Whether the calendar holds the day (a packed date, DbFixtureBuilder::date).
    bool has_day(std::uint16_t date) const;
    // The day record of an instrument (code, packed delivery or 0) on a calendar day; none when
    // the instrument or the day is unknown.
    std::optional<DbFixtureBuilder::Day> day(const std::string& code, std::uint16_t delivery, std::uint16_t date) const;
    // The same record as the file holds it, byte for byte (18 bytes).
    std::optional<std::string> day_bytes(const std::string& code, std::uint16_t delivery, std::uint16_t date) const;
    // Whether an index record of the code (and delivery) exists.
    bool has_instrument(const std::string& code, std::uint16_t delivery) const;
    // The instrument index as the file holds it, byte for byte.
    std::string index_bytes() const;

private:
    int ring_slot(std::uint16_t date) const;
    int namepos(const std::string& code) const;
    long record_offset(const std::string& code, std::uint16_t delivery) const;
    // Where the day record lies in the file; -1 when the instrument or the day is unknown.
    long day_offset(const std::string& code, std::uint16_t delivery, std::uint16_t date) const;

    std::vector<unsigned char> bytes_;
    std::vector<std::uint16_t> calendar_;
    std::vector<unsigned char> names_;
};

} // namespace testing_support
