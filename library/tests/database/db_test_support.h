#pragma once
// Helpers of the database tests: a private folder per test, a database written by the
// byte-level builder and made the library's database for the time of a test, and child
// processes run against a database.
#include <ledra/stock.h>

#include <testing/db_fixture_builder.h>

#include <string>
#include <vector>

namespace dbtest {

using testing_support::DbFixtureBuilder;

// A fresh folder under TMPDIR, removed with its content at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Makes the library's tables read the given file for the life of the object; the previous
// file and tables come back afterwards.
class UseDatabase {
public:
    explicit UseDatabase(const std::string& path);
    ~UseDatabase();
    ledra::DataFile& file() { return file_; }

private:
    ledra::DataFile file_;
    ledra::DataFile saved_;
};

std::vector<unsigned char> read_bytes(const std::string& path);
long file_size(const std::string& path);

// A child process (argument list, never a shell) with STOCKDATAPATH set and an empty private
// settings folder; standard input is a pipe kept open until close_stdin or wait.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::string& database, const std::string& settings_dir);
    ~Child();
    // Reads standard output up to the first line; empty at end of file.
    std::string read_line();
    // Reads standard output to its end.
    std::string read_all();
    void close_stdin();
    void kill_now();
    // Exit code, or 128 + signal.
    int wait();
    std::string stderr_text() const;

private:
    int pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string err_path_;
    int status_ = -1;
};

std::string probe_path();

} // namespace dbtest
