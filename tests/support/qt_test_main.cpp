// main() of the Qt tests: Qt runs offscreen unless told otherwise, so test discovery at build
// time works without a display. Painting tests get a QGuiApplication, window tests a QApplication.
#include <cstdlib>

#include <gtest/gtest.h>

#ifdef PELKANO_QT_GUI_ONLY
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QApplication>
using TestApplication = QApplication;
#endif

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
