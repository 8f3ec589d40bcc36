// The application object Qt needs for fonts and widgets, made once for the test program and
// destroyed after the last test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

class TQtTestApp : public ::testing::Environment {
public:
  static void Ensure() {
    if (App_) return;
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    App_ = new QApplication(argc, argv);
    ::testing::AddGlobalTestEnvironment(new TQtTestApp);
  }
  void TearDown() override {
    delete App_;
    App_ = nullptr;
  }

private:
  static inline QApplication* App_ = nullptr;
};

inline void EnsureQtApp() { TQtTestApp::Ensure(); }
