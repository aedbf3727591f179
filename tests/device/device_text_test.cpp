// SPDX-License-Identifier: GPL-3.0-or-later

// What the file gets of a returning device's bytes, however its reads cut them.
#include <gtest/gtest.h>

#include <string>

#include "device_text.h"

namespace {

using device::DeviceText;
using device::RecordingRequest;

std::string asText(const QByteArray& bytes) { return bytes.toStdString(); }

TEST(DeviceText, WhatAReturningDeviceSendsIsDecidedAlikeWhereverItsReadsAreCut) {
    struct Case {
        const char* what;
        bool carriageReturns;
        std::string header;  // written to the file first
        std::string after;   // once the device is back
        std::string expected;
        std::uint64_t leftOut;
    };
    // The first line after a return is dropped, since it may be the tail of a cut one; header
    // lines sent again are dropped as far as they match. So 0 goes but 6 stays, while 05 is
    // another line than 0. In the last case the file holds no whole header line yet, and 0 and 5
    // are kept.
    const Case cases[] = {
        {"its header again", false, "0\n5\n", "12\n0\n5\n3\n", "3\n", 7},
        {"its header again as its first line", false, "0\n5\n", "0\n5\n3\n", "3\n", 4},
        {"CR LF header again", false, "0\r\n5\r\n", "x\r\n0\r\n5\r\n3\r\n", "3\r\n", 9},
        {"the header's first line alone", false, "0\n5\n", "x\n0\n6\n", "6\n", 4},
        {"a longer line", false, "0\n5\n", "x\n05\n", "05\n", 2},
        {"lines ended by CR", true, "0\n5\n", "x\r0\r\n5\r3\r", "3\n", 7},
        {"no header yet", false, "0", "x\n0\n5\n", "0\n5\n", 2},
    };
    for (const Case& test : cases) {
        // Both ends are included, so that one of the two reads is empty.
        for (std::size_t cut = 0; cut <= test.after.size(); ++cut) {
            SCOPED_TRACE(std::string(test.what) + ", cut at " + std::to_string(cut));
            RecordingRequest request;
            request.carriageReturnsEndLines = test.carriageReturns;
            DeviceText text(request);
            text.written(QByteArray::fromStdString(test.header));
            text.returned();
            QByteArray file;
            text.translate(QByteArrayView(test.after.data(), qsizetype(cut)), file);
            text.translate(QByteArrayView(test.after.data() + cut, qsizetype(test.after.size() - cut)), file);
            EXPECT_EQ(asText(file), test.expected);
            EXPECT_EQ(text.leftOut(), test.leftOut);
            EXPECT_EQ(text.held(), 0u);
        }
    }
}

TEST(DeviceText, ALineHeldBackIsTheDevicesOwnWhenTheRecordingEndsAndLeftOutWhenItGoes) {
    for (const bool goes : {false, true}) {
        SCOPED_TRACE(goes ? "goes" : "ends");
        DeviceText text(RecordingRequest{});
        text.written("0\n5\n");
        text.returned();
        QByteArray file;
        // x and 0 are dropped, 2 + 2 bytes. The 5 could still become the header's second line, so
        // it is held until more comes or the recording ends.
        text.translate("x\n0\n5", file);
        EXPECT_EQ(asText(file), "");
        EXPECT_EQ(text.held(), 1u);
        if (goes) {
            // The held byte joins the 4 dropped ones, so release has nothing to give.
            text.wentAway();
            EXPECT_EQ(text.leftOut(), 5u);
            EXPECT_EQ(asText(text.release()), "");
        } else {
            EXPECT_EQ(asText(text.release()), "5");
            EXPECT_EQ(text.leftOut(), 4u);
        }
        EXPECT_EQ(text.held(), 0u);
    }
}

}  // namespace
