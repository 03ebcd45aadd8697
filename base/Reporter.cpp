/*
 * Each reporter adds itself to a static list when constructed and removes itself when destroyed,
 * so Missing looks only at reporters that still exist.
 */
#include "base/Reporter.h"

#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace orvix {

namespace {

// A function-local static is built on first use, so a reporter constructed during static
// initialization still finds the list.
std::vector<const ReporterBase*>& Registry() {
    static std::vector<const ReporterBase*> reporters; // the start checks every one of them
    return reporters;
}

} // namespace

ReporterBase::ReporterBase(const char* name) : name_(name) {
    Registry().push_back(this);
}

ReporterBase::~ReporterBase() {
    auto& reporters = Registry();
    // Removes every entry equal to this reporter.
    reporters.erase(std::remove(reporters.begin(), reporters.end(), this), reporters.end());
}

QStringList ReporterBase::Missing() {
    QStringList names;
    for (const ReporterBase* reporter : Registry())
        if (!reporter->installed())
            names << QString::fromLatin1(reporter->name_);
    return names;
}

void ReporterBase::NotInstalled() const {
    qFatal("The report '%s' has no receiver.", name_);
}

} // namespace orvix
