// The sensor links as objects: each keeps its own reply and conversation, and the links of
// a registry end with it.
#include "link/SensorLink.h"
#include "base/EventWait.h"
#include "link/TcpLink.h"
#include "protocol/Commands.h"
#include "protocol/ConnectionCheck.h"
#include "protocol/Exchange.h"
#include "protocol/FrameCodec.h"
#include "tests/link/SimFixture.h"

using namespace orvix;

// The scope connection and a monitored sensor ask in turn; each reply stays in the link
// that asked for it.
TEST_F(SimTest, EveryLinkKeepsItsOwnReply) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Tcp));
    ASSERT_NO_FATAL_FAILURE(connectSlot(3));
    ASSERT_TRUE(WaitUntil([&] { return sim.tcpClients() == 2; }, 2.0));

    FillTxBuf(kCmdDataFrame, 0, 0, 0);
    ASSERT_TRUE(GetDataFrame(links[3]).done());
    EXPECT_EQ(links[3].outstanding, 0);
    EXPECT_EQ(FrameWord(links[3].received.data(), 1), kCmdDataFrame);

    ASSERT_TRUE(CheckConfComLine(scope).done());
    EXPECT_EQ(scope.outstanding, 0);
    EXPECT_EQ(VersionText(scope.version).toStdString(), sim.model().identification().toStdString());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(scope.received.data()), kFrameBytes),
              scope.version);
    EXPECT_EQ(FrameWord(links[3].received.data(), 1), kCmdDataFrame);
    EXPECT_TRUE(links[3].tcpOpen);
}

TEST_F(SimTest, TheEndOfARegistryClosesItsConversationsAndGivesBackTheOneBefore) {
    ASSERT_TRUE(sim.listenTcp()) << sim.errorString().toStdString();
    {
        SensorLinks inner;
        EXPECT_EQ(&Links(), &inner);
        inner.scope().settings = {kLinkTcpIp, 1, QStringLiteral("127.0.0.1"), sim.tcpPort()};
        ASSERT_TRUE(InitTCP_IP(inner.scope()).opened);
        // An open flag cleared without a close leaves a conversation that still calls back.
        inner.scope().tcpOpen = false;
        ASSERT_TRUE(WaitUntil([&] { return sim.tcpClients() == 1; }, 2.0));
    }
    EXPECT_EQ(&Links(), &links);
    EXPECT_TRUE(WaitUntil([&] { return sim.tcpClients() == 0; }, 2.0));
}
