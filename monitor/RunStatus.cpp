#include "monitor/RunStatus.h"

#include <cmath>

namespace orvix {

// Whole seconds, cut. The difference of two clock readings can fall a rounding short of the
// exact span (a minute measures 59.9999999 s), so it is taken to the millisecond first: the
// progress line a minute after the start reads 0:01:00, not 0:00:59.
QString ElapsedText(double seconds) {
    const qint64 s = std::llround(seconds * 1000.0) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString RunStatusText(RunState state, double elapsedSeconds, bool saving) {
    static const char* const names[] = {"STOPPED", "RUNNING", "PAUSED"};
    QString text = QStringLiteral("%1 %2").arg(QLatin1String(names[static_cast<int>(state)]),
                                               ElapsedText(elapsedSeconds));
    if (!saving)
        text += QStringLiteral(" NOT SAVING");
    return text;
}

} // namespace orvix
