#pragma once
// Where the program's server objects come from: the market-data server qterra's Names, Calendar
// and Prices, created by class identifier and called through their interfaces. Tests hand in a
// factory of their own (a fake server); the program uses ComServerFactory.
#include <qterra/qterra.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace swellmark {

// A failure of the server (or of creating its objects) that the program does not handle: the
// HRESULT and the description of the error object (code page 932; empty when there was none).
class ServerError : public std::runtime_error {
public:
    ServerError(HRESULT hresult, std::string description);
    HRESULT hresult() const { return hresult_; }
    const std::string& description() const { return description_; }

private:
    HRESULT hresult_;
    std::string description_;
};

class ServerFactory {
public:
    virtual ~ServerFactory() = default;
    // Creates an object as CoCreateInstance does: S_OK and a referenced interface, or a failure.
    virtual HRESULT create(REFCLSID clsid, REFIID iid, void** object) = 0;
    // A factory of the same server for the calling thread, made and used on that thread only;
    // none when the server cannot be used from another thread.
    virtual std::unique_ptr<ServerFactory> another() { return nullptr; }
};

// The registered server, in process. Initialises COM on the creating thread for its lifetime.
class ComServerFactory : public ServerFactory {
public:
    ComServerFactory();
    ~ComServerFactory() override;
    ComServerFactory(const ComServerFactory&) = delete;
    ComServerFactory& operator=(const ComServerFactory&) = delete;

    HRESULT create(REFCLSID clsid, REFIID iid, void** object) override;
    // The in-process server serves every thread that has initialised COM.
    std::unique_ptr<ServerFactory> another() override { return std::make_unique<ComServerFactory>(); }

private:
    bool initialised_ = false;
    // The class objects of the classes created so far, kept while the factory lives: a load
    // creates a Prices object of its own, and finding the class through the registration costs
    // several times what the load itself costs.
    struct ClassObject {
        CLSID clsid;
        IClassFactory* factory;
    };
    std::vector<ClassObject> classes_;
};

} // namespace swellmark
