// What the window program settles before and around its QApplication.
#include "gui/application.h"

#include <QGuiApplication>
#include <cstdlib>

#include "core/version.h"
#include "core/window/window_design.h"

namespace scrivlet::gui {
namespace {

[[maybe_unused]] bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool DisplayAvailable() {
#ifdef _WIN32
  // Windows always has its desktop; none of the variables below is set there.
  return true;
#else
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
#endif
}

void ConfigureApplication() {
  // The name is also the display name. Qt would add a display name set apart from it to
  // every window title ("Pilot Scrivlet   ver <version> — Pilot Scrivlet", "Error — ...").
  QGuiApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
  QGuiApplication::setApplicationVersion(QString::fromLatin1(kShownVersion));
  QGuiApplication::setDesktopFileName(QStringLiteral("scrivlet"));
}

}  // namespace scrivlet::gui
