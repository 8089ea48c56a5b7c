/*
 * Serves the phones over HTTP: a request first passes the rate limit and the check of the secret
 * prefix, then a route hands it to the PartyRoom and turns a refusal into a status. Connections
 * are worked off by the threads of a BoundedQueue, and a long poll keeps one of them asleep in the
 * room, so the polls held are fewer than the threads. start has to set the socket options before
 * binding and bind before its thread listens. At the end the room is closed before the server
 * stops, so that sleeping polls return.
 */
#include "host/party/party_server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "host/party/party_files.h"
#include "host/party/party_network.h"
#include "host/party/party_secret.h"

namespace hoofbeat {

namespace {

// Bounds: connections served at once, connections waiting for one, the
// body of a request, the phones' long polls held at once and how long each.
constexpr std::size_t serverThreads = 32;
constexpr std::size_t waitingConnections = 64;
constexpr std::size_t largestBody = 1024;
// Below serverThreads on purpose: with 12 polls asleep, 20 threads are left for bets and pages.
constexpr int heldPolls = 12;
constexpr auto longestPoll = std::chrono::seconds(15);
// Each address may ask this many requests at once, then this many a second.
constexpr double burstRequests = 60, requestsPerSecond = 30;
// Keeps the map of buckets small: a 65th address takes the place of the one that asked longest
// ago.
constexpr std::size_t rememberedAddresses = 64;
// Connections the system may hold for the server beyond those it serves:
// more than the library's five, so that a crowd of phones is kept waiting
// rather than made to try again seconds later.
constexpr int heldConnections = 256;

// A fixed set of threads and a bounded queue. A connection past the queue is
// served on the accepting thread itself, so that accepting stops until there
// is room: the system then holds the rest, or refuses them.
class BoundedQueue final : public httplib::TaskQueue {
public:
    // The threads start in the body, when the members they use, stopping_ among them, are already
    // initialised.
    BoundedQueue() {
        for (std::size_t i = 0; i < serverThreads; ++i) threads_.emplace_back([this] { work(); });
    }
    void enqueue(std::function<void()> job) override {
        {
            std::unique_lock lock(mutex_);
            if (jobs_.size() < waitingConnections) {
                jobs_.push_back(std::move(job));
                // Unlocked before the notice, so the thread woken need not wait for the mutex.
                lock.unlock();
                ready_.notify_one();
                return;
            }
        }
        // The job was moved only if it was queued, so it is still whole here. The lock is released
        // by now, and the workers can go on emptying the queue meanwhile.
        job();
    }
    // Must come before the queue is destroyed, as a std::thread destroyed unjoined ends the
    // program. The lock is let go before the joins, since the workers need it to finish.
    void shutdown() override {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

private:
    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Tested instead of stopping_, so that jobs still queued at shutdown are run
                // before the threads end.
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

// A bucket of requests for each address that asks.
class RateLimit {
public:
    // A new address starts with 60 requests. Having spent them all at once it is refused, but half
    // a second later it has 0.5 * 30 = 15 again; the refill stops at 60.
    bool allow(const std::string& address) {
        const std::lock_guard lock(mutex_);
        // The steady clock does not go back when the system's time is set, so a refill is not
        // negative. Read under the lock, the times also follow the order of the calls.
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        // Only an address not yet known needs room; a known one must not push out another's
        // bucket.
        if (buckets_.size() >= rememberedAddresses && buckets_.find(address) == buckets_.end()) {
            auto oldest = buckets_.begin();
            for (auto it = buckets_.begin(); it != buckets_.end(); ++it)
                if (it->second.at < oldest->second.at) oldest = it;
            buckets_.erase(oldest);
        }
        auto [it, added] = buckets_.try_emplace(address, Bucket{burstRequests, now});
        Bucket& b = it->second;
        if (!added) b.requests = std::min(burstRequests, b.requests + (now - b.at) * requestsPerSecond);
        // Moved on for a refused request too: the fraction gained is already in `requests`, and
        // would otherwise be counted twice.
        b.at = now;
        if (b.requests < 1) return false;
        b.requests -= 1;
        return true;
    }

private:
    struct Bucket {
        double requests;
        double at;
    };
    std::mutex mutex_;
    std::map<std::string, Bucket> buckets_;
};

void refuse(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_header("Connection", "close");
    res.set_content(why + "\n", "text/plain; charset=utf-8");
}

const char* refusalText(PartyRefusal refusal) {
    switch (refusal) {
        case PartyRefusal::NoSuchPlayer:
            return "no such player";
        case PartyRefusal::Claimed:
            return "that player has a phone already";
        case PartyRefusal::NotYourTurn:
            return "not your turn to bet";
        case PartyRefusal::BadField:
            return "the form does not take that";
        case PartyRefusal::Busy:
            return "the game is not at your bet form";
        case PartyRefusal::None:
            break;
    }
    return "";
}

// The default is for refusals that depend on the game's state, such as a turn not yet come: the
// same request may be taken later.
int refusalStatus(PartyRefusal refusal) {
    switch (refusal) {
        case PartyRefusal::NoSuchPlayer:
            return 404;
        case PartyRefusal::BadField:
            return 422;
        default:
            return 409;
    }
}

}  // namespace

// Holds the room by reference, so the room must outlive the server.
struct PartyServer::Impl {
    PartyRoom& room;
    std::string secret;
    std::string prefix;  // "/p/SECRET/"
    httplib::Server server;
    std::thread thread;
    RateLimit rates;
    std::atomic<int> polls{0};
    int port = 0;

    explicit Impl(PartyRoom& r) : room(r) {}

    // The player of the phone that asks, from its token; 0 for none.
    int phonePlayer(const httplib::Request& req) { return room.playerOf(req.get_header_value("X-Phone")); }

    // The caller builds `body` before the refusal is looked at; on a refusal it is dropped.
    void answer(httplib::Response& res, PartyRefusal refusal, const std::string& body) {
        if (refusal != PartyRefusal::None) return refuse(res, refusalStatus(refusal), refusalText(refusal));
        res.set_content(body, "application/json");
    }

    void routes() {
        // Runs before a route is chosen, and Handled ends the request here. The headers come first
        // so that refusals carry them too. The handlers keep `this`, so the Impl must stay at its
        // place in memory; moving the unique_ptr to it does not shift it.
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Cache-Control", "no-store");
            res.set_header("Referrer-Policy", "no-referrer");
            res.set_header("X-Content-Type-Options", "nosniff");
            res.set_header("X-Frame-Options", "DENY");
            res.set_header("Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'");
            // Counted before the prefix is compared, so requests with a wrong one use up the
            // bucket as well.
            if (!rates.allow(req.remote_addr)) {
                refuse(res, 429, "too many requests");
                return httplib::Server::HandlerResponse::Handled;
            }
            if ((req.method != "GET" && req.method != "POST") || req.path.size() < prefix.size() ||
                !sameSecret(std::string_view(req.path).substr(0, prefix.size()), prefix)) {
                refuse(res, 403, "this address is not the game's");
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // The pattern takes any hex digits, since the handler above has already compared the
        // prefix. The name is only looked up in the list of files, and "state" comes before them.
        server.Get(R"(/p/[0-9a-f]+/([a-z.]*))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.matches[1];
            if (name == "state") return state(req, res);
            for (const PartyFile& file : partyFiles()) {
                if (file.name == name) {
                    res.set_content(std::string(file.bytes), std::string(file.type));
                    return;
                }
            }
            refuse(res, 404, "no such page");
        });
        server.Post(R"(/p/[0-9a-f]+/([a-z]+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.matches[1];
            // Comes before the token is asked for, as a phone that claims a place has none yet.
            if (name == "claim") {
                std::string token;
                const std::string asked = req.get_param_value("player");
                // At most two digits, so stoi cannot throw. Anything else becomes player 0, which
                // claim refuses as no such player.
                const bool number =
                    !asked.empty() && asked.size() <= 2 && asked.find_first_not_of("0123456789") == std::string::npos;
                const int player = number ? std::stoi(asked) : 0;
                const PartyRefusal refusal = room.claim(player, token);
                return answer(res, refusal, "{\"token\":\"" + token + "\",\"player\":" + std::to_string(player) + "}");
            }
            const int player = phonePlayer(req);
            if (player == 0) return refuse(res, 403, "this phone has no player");
            if (name == "bet") {
                return answer(res,
                              room.bet(player, req.get_param_value("amount"), req.get_param_value("horse"),
                                       req.get_param_value("type")),
                              "{}");
            }
            if (name == "done") return answer(res, room.noMoreBets(player), "{}");
            refuse(res, 404, "no such request");
        });
        // Fills in only an empty body, so the reasons given by refuse are kept.
        server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (res.body.empty()) res.set_content("refused\n", "text/plain; charset=utf-8");
        });
    }

    // A phone's long poll: the view once the game has moved past `since`.
    void state(const httplib::Request& req, httplib::Response& res) {
        // May be 0: a phone without a place still gets the view, with no bets of its own.
        const int player = phonePlayer(req);
        // A missing or unreadable number gives 0, and the room's versions start at 1, so such a
        // request is answered at once.
        const std::uint64_t since = std::strtoull(req.get_param_value("since").c_str(), nullptr, 10);
        // fetch_add returns the count before it: the twelfth poll gets 11 and waits, the
        // thirteenth gets 12 and is answered straight away. Both have added one, so both take it
        // off again.
        if (polls.fetch_add(1) < heldPolls) room.waitForChange(since, longestPoll);
        polls.fetch_sub(1);
        res.set_content(room.view(player), "application/json");
    }
};

std::unique_ptr<PartyServer> PartyServer::start(PartyRoom& room, const Setup& setup, std::string& error) {
    auto impl = std::make_unique<Impl>(room);
    const std::optional<std::string> secret = randomToken();
    if (!secret) {
        error = "the system gave no random numbers for the party's secret";
        return nullptr;
    }
    impl->secret = *secret;
    impl->prefix = "/p/" + impl->secret + "/";
    httplib::Server& s = impl->server;
    // The library owns the queue it gets from here and deletes it.
    s.new_task_queue = [] { return new BoundedQueue; };
    s.set_payload_max_length(largestBody);
    // These short times and the count of 50 keep a slow or idle connection from holding one of the
    // few threads for long.
    s.set_read_timeout(2, 0);
    s.set_write_timeout(2, 0);
    s.set_keep_alive_timeout(1);
    s.set_keep_alive_max_count(50);
    impl->routes();
    socket_t listening = INVALID_SOCKET;
    // The library calls this while it makes the socket, before binding it, which is when
    // keepPortOwn has to act. The handle is kept for the call after the bind.
    s.set_socket_options([&listening](socket_t socket) {
        keepPortOwn(socket);
        listening = socket;
    });
    // For port 0 the system picks one and the library returns it. Both ways give -1 on failure, so
    // one test serves.
    impl->port = setup.port == 0 ? s.bind_to_any_port(setup.address)
                                 : (s.bind_to_port(setup.address, setup.port) ? setup.port : -1);
    if (impl->port <= 0) {
        error = "the party cannot listen on " + setup.address + (setup.port ? ":" + std::to_string(setup.port) : "");
        return nullptr;
    }
    if (listening != INVALID_SOCKET) holdWaitingConnections(listening, heldConnections);
    // The unique_ptr is moved away below, but the Impl it points to stays; the destructor joins
    // the thread before that is freed.
    Impl* running = impl.get();
    impl->thread = std::thread([running] { running->server.listen_after_bind(); });
    // The library stops only a server already running: one ended at once
    // would otherwise listen on, and its end wait for it for ever.
    while (!impl->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return std::unique_ptr<PartyServer>(new PartyServer(std::move(impl)));
}

PartyServer::PartyServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PartyServer::~PartyServer() {
    // First, because stopping waits for the requests being served: a poll still asleep could hold
    // up the join for as long as 15 seconds.
    impl_->room.close();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

// Uses the port really bound, so it holds for a port picked by the system too.
std::string PartyServer::addressFor(const std::string& host) const {
    return "http://" + host + ":" + std::to_string(impl_->port) + impl_->prefix;
}

std::string partyHost(const std::string& listened) {
    if (listened != "0.0.0.0") return listened;
    return firstNetworkAddress().value_or("127.0.0.1");
}

}  // namespace hoofbeat
