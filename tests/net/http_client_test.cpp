/*
 * Runs the HTTP client against a local fault server, covering plain replies, redirects, caps,
 * timeouts and cancelled requests, then certificate checks and the lazy start of the network. A
 * request is started with Get and advances while the test polls; its status, error kind and text
 * are read once it is done. The client and the settings are shared by the whole process, so the
 * fixture sets its limits before each test, and the start-up test runs in a process of its own.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>
#include <link.h>

#include <cstring>

#include "engine/app/net_poll.h"
#include "engine/core/settings.h"
#include "tests/net/fault_server.h"
#include "tests/net/net_test_support.h"

namespace {

using engine::HttpClient;
using engine::HttpErrorKind;
using nettest::FaultServer;

class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = engine::Settings::Get();
    // Small limits make the failure cases quick and exact: a reply of 1001 bytes is one too long,
    // and a redirect that points to itself runs out after two hops.
    s.Set("net.timeoutSeconds", "1");
    s.Set("net.connectTimeoutSeconds", "1");
    s.Set("net.maxTextBytes", "1000");
    s.Set("net.maxRedirects", "2");
  }
  // Returns the request whether it succeeded or not. A request that never ends is reported by the
  // EXPECT.
  std::shared_ptr<engine::HttpRequest> Run(const std::string& url) {
    auto r = HttpClient::Get().Get(url);
    EXPECT_TRUE(nettest::PollUntil([&] { return r->IsDone(); }));
    return r;
  }
  FaultServer server_;
};

// An error status means that no reply arrived; a 404 that did arrive is a success with its own
// code and body. The text is passed on untouched: " 7 " keeps its spaces and counts 3 bytes.
TEST_F(Http, AnyStatusIsAReplyNotAnError) {
  server_.Add("/missing", {FaultServer::Mode::Reply, 404, "nope", ""});
  server_.Add("/ok", {FaultServer::Mode::Reply, 200, " 7 ", ""});
  auto missing = Run(server_.Url("/missing"));
  EXPECT_TRUE(missing->status().ok()) << missing->status().error();
  EXPECT_EQ(missing->StatusCode(), 404);
  EXPECT_EQ(missing->Text(), "nope");
  auto ok = Run(server_.Url("/ok"));
  EXPECT_EQ(ok->StatusCode(), 200);
  EXPECT_EQ(ok->Text(), " 7 ");
  EXPECT_EQ(ok->BytesReceived(), 3u);
  EXPECT_EQ(ok->Progress(), 1.0f);
}

TEST_F(Http, FollowsRedirectsWithinTheLimit) {
  server_.Add("/a", {FaultServer::Mode::Redirect, 302, "", "/b"});
  server_.Add("/b", {FaultServer::Mode::Reply, 200, "here", ""});
  auto r = Run(server_.Url("/a"));
  EXPECT_TRUE(r->status().ok()) << r->status().error();
  EXPECT_EQ(r->Text(), "here");
}

TEST_F(Http, ProgressIsKnownOnlyWithALength) {
  // A chunked reply announces no length, so there is no total to measure against and progress
  // reaches 1 on completion. The 900 bytes stay under the text cap of 1000.
  server_.Add("/chunked", {FaultServer::Mode::Chunked, 200, std::string(900, 'c'), ""});
  auto r = HttpClient::Get().Get(server_.Url("/chunked"));
  EXPECT_EQ(r->Progress(), 0.0f);
  ASSERT_TRUE(nettest::PollUntil([&] { return r->IsDone(); }));
  EXPECT_TRUE(r->status().ok()) << r->status().error();
  EXPECT_EQ(r->Text().size(), 900u);
  EXPECT_EQ(r->Progress(), 1.0f);
}

TEST_F(Http, AbandonedRequestIsCancelled) {
  server_.Add("/slow", {FaultServer::Mode::Slow, 200, "late", ""});
  // The returned pointer is dropped at the end of this statement. The client still counts the
  // request until its next Poll, which finds it abandoned and cancels it.
  HttpClient::Get().Get(server_.Url("/slow"));
  EXPECT_EQ(HttpClient::Get().ActiveCount(), 1u);
  HttpClient::Get().Poll();
  EXPECT_EQ(HttpClient::Get().ActiveCount(), 0u);
}

struct FailCase {
  const char* name;
  const char* path;  // on the fault server, or a whole address when it has a scheme
  FaultServer::Route route;
  HttpErrorKind kind;
};

// The two oversized cases differ in what is known beforehand: the plain reply has a length to
// check, while the chunked one must be stopped by counting what arrives. A redirect to a file
// address is reported as BadAddress, just as if that address had been requested directly.
const FailCase kFailCases[] = {
    {"Refused", "refused", {}, HttpErrorKind::Connect},
    {"SlowerThanTimeout", "/slow", {FaultServer::Mode::Slow, 200, "late", ""}, HttpErrorKind::Timeout},
    {"TruncatedBody",
     "/cut",
     {FaultServer::Mode::Truncated, 200, std::string(800, 'x'), ""},
     HttpErrorKind::Transfer},
    {"LongerThanTextCap",
     "/big",
     {FaultServer::Mode::Reply, 200, std::string(1001, 'x'), ""},
     HttpErrorKind::TooLarge},
    {"ChunkedPastTextCap",
     "/bigchunks",
     {FaultServer::Mode::Chunked, 200, std::string(5000, 'x'), ""},
     HttpErrorKind::TooLarge},
    {"RedirectLoop", "/loop", {FaultServer::Mode::Redirect, 302, "", "/loop"}, HttpErrorKind::Transfer},
    {"RedirectToFile",
     "/tofile",
     {FaultServer::Mode::Redirect, 302, "", "file:///etc/passwd"},
     HttpErrorKind::BadAddress},
    {"FileAddress", "file:///etc/passwd", {}, HttpErrorKind::BadAddress},
    {"OtherScheme", "ftp://127.0.0.1/x", {}, HttpErrorKind::BadAddress},
    {"Empty", "", {}, HttpErrorKind::BadAddress},
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class HttpFailure : public Http, public ::testing::WithParamInterface<FailCase> {};

TEST_P(HttpFailure, EndsWithAnErrorText) {
  const FailCase& c = GetParam();
  std::string url = c.path;
  // Three kinds of path: the marker "refused" becomes a closed port, a leading slash means a route
  // on the server, and anything else, the empty string included, goes to the client unchanged.
  if (url == "refused") {
    url = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/x";
  } else if (!url.empty() && url.front() == '/') {
    server_.Add(url, c.route);
    url = server_.Url(url);
  }
  auto r = Run(url);
  EXPECT_FALSE(r->status().ok());
  // The kind is compared as well as the failure, because callers can branch on it without parsing
  // the error text.
  EXPECT_EQ(r->ErrorKind(), c.kind) << r->status().error();
  EXPECT_FALSE(r->status().error().empty());
  EXPECT_TRUE(r->Text().empty()) << "a failed reply gives no body";
  EXPECT_EQ(HttpClient::Get().ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpFailure, ::testing::ValuesIn(kFailCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A certificate for 127.0.0.1 that no trusted authority signed.
bool MakeSelfSigned(const std::string& dir) {
  // The address is given as a subject alternative name too, so that the certificate matches the
  // host once it is trusted. The key is left without a passphrase, so the server can load it
  // unattended.
  const std::string cmd =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
      "subjectAltName=IP:127.0.0.1 -keyout '" +
      dir + "/key.pem' -out '" + dir + "/cert.pem' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

TEST(Https, CertificatesAreVerified) {
  nettest::TempDir dir;
  if (!MakeSelfSigned(dir.Path())) GTEST_SKIP() << "openssl is not installed";
  // Set here because this test has no fixture and would otherwise run with whatever timeout was
  // set before it.
  engine::Settings::Get().Set("net.timeoutSeconds", "5");
  FaultServer server(dir / "cert.pem", dir / "key.pem");
  server.Add("/HW_TS.json", {FaultServer::Mode::Reply, 200, "7", ""});
  auto untrusted = HttpClient::Get().Get(server.Url("/HW_TS.json"));
  ASSERT_TRUE(nettest::PollUntil([&] { return untrusted->IsDone(); }));
  EXPECT_FALSE(untrusted->status().ok()) << "a self-signed certificate is refused";
  EXPECT_NE(untrusted->status().error().find("certificate"), std::string::npos)
      << untrusted->status().error();
  EXPECT_TRUE(untrusted->Text().empty());

  // Trusting it explicitly (as an app would with its own CA file) makes the same request work.
  engine::Settings::Get().Set("net.caBundle", dir / "cert.pem");
  // Server, address and client are the same as before; the CA file is the one thing changed, so
  // the earlier refusal came from missing trust and nothing else. The setting takes effect
  // although the client is already running.
  auto trusted = HttpClient::Get().Get(server.Url("/HW_TS.json"));
  ASSERT_TRUE(nettest::PollUntil([&] { return trusted->IsDone(); }));
  EXPECT_TRUE(trusted->status().ok()) << trusted->status().error();
  EXPECT_EQ(trusted->Text(), "7");
}

// Walks the shared objects loaded into this process. The walk stops at the first callback that
// returns nonzero and passes that value on, so the result is 0 when no name contains libcurl.
bool CurlLoaded() {
  return dl_iterate_phdr(
             [](dl_phdr_info* info, size_t, void*) {
               return info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "libcurl") != nullptr ? 1
                                                                                                       : 0;
             },
             nullptr) != 0;
}

// The frame loop's calls leave the network down; the first request brings it
// up. Run in a fresh process, as a run of the program starts.
TEST(HttpStart, OnlyTheFirstRequestLoadsTheNetwork) {
  // In this style the child runs the test binary afresh instead of carrying on from a fork, so a
  // client started by earlier tests is not inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code tells the stage that failed: 1 if polling alone started the client or loaded
  // libcurl, 2 if the first request did not, 3 if the reply never came or was wrong. _Exit leaves
  // at once, without running destructors or exit handlers.
  EXPECT_EXIT(
      {
        engine::NetPoll();
        engine::NetWait(0);
        const bool busy = engine::NetBusy();
        if (HttpClient::IfStarted() != nullptr || CurlLoaded() || busy) std::_Exit(1);
        FaultServer server;
        server.Add("/ok", {FaultServer::Mode::Reply, 200, "up", ""});
        auto r = HttpClient::Get().Get(server.Url("/ok"));
        if (HttpClient::IfStarted() == nullptr || !CurlLoaded() || !engine::NetBusy()) std::_Exit(2);
        if (!nettest::PollUntil([&] { return r->IsDone(); }) || r->Text() != "up") std::_Exit(3);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
