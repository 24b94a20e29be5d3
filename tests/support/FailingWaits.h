#pragma once
// Included into every test source. The toolkit's QTRY_/QVERIFY/QCOMPARE
// report a failure to a test runner we do not use: under GoogleTest a
// failing wait returned quietly and the test passed. Here they fail the test.
// Each is one statement, so it stands alone under an if without braces.
// A wait ends as soon as its condition holds: its bound is one a loaded machine meets.
#include <QTest>
#include <gtest/gtest.h>

#undef QVERIFY
#undef QCOMPARE
#undef QTRY_VERIFY
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_COMPARE
#undef QTRY_COMPARE_WITH_TIMEOUT

#define QVERIFY(expr)                                                                                \
    do {                                                                                             \
        ASSERT_TRUE(expr) << #expr;                                                                  \
    } while (false)
#define QCOMPARE(actual, expected)                                                                   \
    do {                                                                                             \
        ASSERT_EQ(actual, expected);                                                                 \
    } while (false)
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                      \
    do {                                                                                             \
        ASSERT_TRUE(QTest::qWaitFor([&]() -> bool { return static_cast<bool>(expr); }, timeout))     \
            << "waited " << (timeout) << " ms for: " #expr;                                          \
    } while (false)
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 30000)
#define QTRY_COMPARE_WITH_TIMEOUT(actual, expected, timeout)                                         \
    do {                                                                                             \
        if (!QTest::qWaitFor([&]() -> bool { return (actual) == (expected); }, timeout)) {           \
            ASSERT_EQ(actual, expected) << "after waiting " << (timeout) << " ms";                   \
        }                                                                                            \
    } while (false)
#define QTRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, 30000)
