#pragma once

// A QtTest main for tests that need the form layer: the application object
// stands where the program's start-up puts it.

#include "vcl/Forms.h"

#include <QTest>

#define VCL_TEST_MAIN(TestClass)                         \
    int main(int argc, char** argv)                      \
    {                                                    \
        TApplication TestApplication(argc, argv);        \
        TestApplication.Initialize();                    \
        TestClass Test;                                  \
        return QTest::qExec(&Test, argc, argv);          \
    }
