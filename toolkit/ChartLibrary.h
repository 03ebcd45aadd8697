#pragma once

// The chart library's header includes the whole of Qt Print Support, and with it every
// header of Qt Widgets and Qt Gui: some 280,000 lines, which made each file that draws a
// chart the slowest of the build. It needs only a few of them: these are included here, and
// the umbrella header is marked as read. Should Qt name its guard differently one day, the
// umbrella is read again: slower, never wrong.
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimeZone>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QWidget>

#ifndef QT_QTPRINTSUPPORT_MODULE_H
#define QT_QTPRINTSUPPORT_MODULE_H
#include <qcustomplot.h>
#undef QT_QTPRINTSUPPORT_MODULE_H
#else
#include <qcustomplot.h>
#endif
