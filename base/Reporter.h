// A report that a lower layer makes and the program must receive, for events that happen
// outside any call the receiver made (a sensor slot's server closing its conversation). The
// shell installs every reporter at start-up, and a reporter left uninstalled stops the start:
// a report that nobody shows must not get lost without a word.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace orvix {

class ReporterBase {
public:
    // The names of the reporters that are not installed.
    static QStringList Missing();

protected:
    explicit ReporterBase(const char* name);
    ~ReporterBase();
    ReporterBase(const ReporterBase&) = delete;
    ReporterBase& operator=(const ReporterBase&) = delete;

    virtual bool installed() const = 0;
    // Reporting through a reporter that is not installed is a program error.
    [[noreturn]] void NotInstalled() const;

private:
    const char* name_;
};

template <typename... Args> class Reporter : public ReporterBase {
public:
    explicit Reporter(const char* name) : ReporterBase(name) {}

    // Installs the receiver; an empty function uninstalls it.
    void install(std::function<void(Args...)> receiver) { receiver_ = std::move(receiver); }
    bool installed() const override { return static_cast<bool>(receiver_); }

    void operator()(Args... args) const {
        if (!receiver_)
            NotInstalled();
        receiver_(args...);
    }

private:
    std::function<void(Args...)> receiver_;
};

} // namespace orvix
