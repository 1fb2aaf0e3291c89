// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QTest>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <type_traits>

// Floating-point values compared to the last bit: QCOMPARE accepts a
// relative difference of 1e-12 for doubles (and more for floats), which
// would hide a different rounding.
template<typename Real>
bool sameBits(Real actual, Real expected)
{
    static_assert(std::is_same_v<Real, double> || std::is_same_v<Real, float>);
    using Bits = std::conditional_t<sizeof(Real) == 8, std::uint64_t, std::uint32_t>;
    return std::bit_cast<Bits>(actual) == std::bit_cast<Bits>(expected);
}

// The value as C writes a hexadecimal floating literal, and in decimal.
inline QByteArray exactText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a (%.17g)", value, value);
    return text;
}

#define COMPARE_EXACTLY(actual, expected)                                                                            \
    QVERIFY2(sameBits((actual), (expected)),                                                                         \
             (QByteArray(#actual " is ") + exactText(double(actual)) + ", expected " + exactText(double(expected)))   \
                 .constData())
