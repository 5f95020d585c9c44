// The radio history's core: SHA-256, PostgreSQL URIs and their redaction, the value
// of a key in an image, and the serial-number query against the simulated radio.
#include "channels/channel_store.h"
#include "channels/channel_table.h"
#include "history/history.h"
#include "history/key_value.h"
#include "link/serial_query.h"
#include "link_fakes.h"
#include "model/new_data.h"
#include "sim/radio_sim.h"
#include "sim/sim_transport.h"
#include "util/sha256.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vrl;
using namespace vrl::testing;

namespace {

std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// A mobile of the first model row, without a data password.
const IdentityBytes kMobile{'M', '1', '4', '0', '0', 0x04, 0xFF, 0xF1};

TEST(Sha256, KnownDigests) {
    const struct {
        std::vector<uint8_t> input;
        const char* digest;
    } cases[] = {
        {{}, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {bytesOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block.
        {bytesOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::vector<uint8_t>(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sha256Hex(c.input), c.digest) << c.input.size() << " bytes";
}

TEST(HistoryUri, ParsesLibpqUris) {
    std::string error;
    const struct {
        const char* uri;
        const char* host;
        int port;
        const char* user;
        const char* password;
        const char* database;
    } cases[] = {
        {"postgresql://user@host/db", "host", 0, "user", "", "db"},
        {"postgresql://postgres@/db?host=/run/postgresql", "/run/postgresql", 0, "postgres", "", "db"},
        {"postgres://a%40b:p%3Aw@db.example:6543/shop", "db.example", 6543, "a@b", "p:w", "shop"},
        {"postgresql://[::1]:5433/h", "::1", 5433, "", "", "h"},
        {"postgresql:///h?user=u&password=x&port=7", "", 7, "u", "x", "h"},
    };
    for (const auto& c : cases) {
        const auto t = history::parsePostgresUri(c.uri, error);
        ASSERT_TRUE(t) << c.uri << ": " << error;
        EXPECT_EQ(t->host, c.host) << c.uri;
        EXPECT_EQ(t->port, c.port) << c.uri;
        EXPECT_EQ(t->user, c.user) << c.uri;
        EXPECT_EQ(t->password, c.password) << c.uri;
        EXPECT_EQ(t->database, c.database) << c.uri;
    }
    const auto withOption = history::parsePostgresUri("postgresql://h/d?sslmode=require", error);
    ASSERT_TRUE(withOption);
    EXPECT_EQ(withOption->options, (std::vector<std::pair<std::string, std::string>>{{"sslmode", "require"}}));
    for (const char* bad : {"mysql://h/d", "postgresql://h:99999/d", "postgresql://h:x/d", "postgresql://h/d%4",
                            "postgresql://[::1/d", "postgresql://h/d?novalue"})
        EXPECT_FALSE(history::parsePostgresUri(bad, error)) << bad;
}

TEST(HistoryUri, PasswordsAreNeverShown) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"postgresql://u:secret@h/db", "postgresql://u:***@h/db"},
        {"postgresql://u@h/db?password=secret&host=/s", "postgresql://u@h/db?password=***&host=/s"},
        {"postgresql://u@h/db?host=/s&password=secret", "postgresql://u@h/db?host=/s&password=***"},
        {"postgresql://u@/db?host=/run/postgresql", "postgresql://u@/db?host=/run/postgresql"},
        {"/home/u/history:1.sqlite", "/home/u/history:1.sqlite"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(history::redactLocation(c.in), c.out);
}

TEST(HistoryKeys, ValuesOfSettingsAndChannels) {
    auto data = std::make_unique<RadioData>();
    ModelIdentity id;
    id.bytes = kMobile;
    newDataFor(*data, id);
    const TextSource texts = [](int i) { return "t" + std::to_string(i); };
    EXPECT_FALSE(history::keyValue(*data, texts, "no.such.key"));
    EXPECT_FALSE(history::keyValue(*data, texts, "channel.1.1.NoColumn"));
    EXPECT_FALSE(history::keyValue(*data, texts, "channel.1.3.Receive"));
    {
        ChannelStore store(*data, texts);
        ASSERT_TRUE(importChannelRows(store, {"Group", "Channel", "Receive"}, {{2, {"1", "3", "151.82"}}}).ok());
    }
    const auto receive = history::keyValue(*data, texts, "channel.1.3.Receive");
    ASSERT_TRUE(receive);
    EXPECT_TRUE(history::sameValue(*receive, "151.82")) << *receive;
    EXPECT_FALSE(history::keyValue(*data, texts, "channel.1.4.Receive"));

    EXPECT_TRUE(history::sameValue("151.82", "151.82000"));
    EXPECT_TRUE(history::sameValue("on", "on"));
    EXPECT_FALSE(history::sameValue("151.82", "151.825"));
    EXPECT_FALSE(history::sameValue("", "0"));
}

TEST(HistorySerial, AskedAfterATransferUnlessTheFirmwareIsTheOldest) {
    const struct {
        const char* firmware;
        SerialAnswer::Outcome outcome;
        const char* serial;
    } cases[] = {{"v2.30", SerialAnswer::Known, "SN0012345678"}, {"v1.00 A", SerialAnswer::OldFirmware, ""}};
    for (const auto& c : cases) {
        FakeClock clock;
        sim::SimConfig config;
        config.identity = kMobile;
        config.version = sim::firmwareFromText(c.firmware);
        config.info = sim::infoBlockWithSerial("SN0012345678");
        sim::RadioSimulator radio(config, sim::Memory{});
        sim::SimTransport line(radio, clock);
        RadioLink link{clock};
        link.setTransport(&line);
        const SerialAnswer answer = querySerialNumber(link);
        EXPECT_EQ(answer.outcome, c.outcome) << c.firmware;
        EXPECT_EQ(answer.serial, c.serial) << c.firmware;
        EXPECT_FALSE(radio.inProgramMode()) << c.firmware;
    }
}

} // namespace
