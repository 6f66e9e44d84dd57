#include "fluidsuite/grid.hpp"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "fluidsuite/core/grid_bounds.hpp"
#include "fluidsuite/models.hpp"

namespace fluidsuite {

AxisCount axis_count(double min, double max, double step) {
  using Fault = AxisCount::Fault;
  if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(step) || step <= 0 ||
      max < min)
    return {0, Fault::no_nodes};
  if (min <= 0) return {0, Fault::not_positive};
  // The first node as the grid forms it, one step up from min - step: a tiny
  // minimum under a large step gives 0 there.
  const double first_below = min - step;
  if (first_below + step <= 0) return {0, Fault::not_positive};
  const double q = (max - min) / step + 1;
  if (!std::isfinite(q) || q >= 2147483648.0) return {0, Fault::too_many};
  return {static_cast<int>(q), Fault::none};  // q >= 1: truncation toward zero
}

Grid make_grid(double pmin, double pmax, double dp, double tmin, double tmax, double dt) {
  Grid g;
  g.pmin = pmin;
  g.dp = dp;
  g.tmin = tmin;
  g.dt = dt;
  const AxisCount p = axis_count(pmin, pmax, dp), t = axis_count(tmin, tmax, dt);
  g.np = p.count;
  g.nt = t.count;
  g.p_fault = p.fault;
  g.t_fault = t.fault;
  if (g.nodes() > kMaxGridNodes) {
    g.too_many_nodes = true;
    g.np = g.nt = 0;
  }
  return g;
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTickEvery = std::chrono::milliseconds(100);

// Walks the nodes in order, each coordinate the previous one plus its step
// (temperature outer, pressure inner), as fluidcalc forms them.
class Cursor {
 public:
  // At the first node: one step up from min - step.
  explicit Cursor(const Grid& g) : g_(&g) {
    n_.t = g.tmin - g.dt;
    n_.t = n_.t + g.dt;
    n_.p = g.pmin - g.dp;
    n_.p = n_.p + g.dp;
  }
  Cursor(const Grid& g, const Node& at) : g_(&g), n_(at) {}
  const Node& node() const { return n_; }
  void next() {
    ++n_.index;
    if (++n_.ip == g_->np) {
      n_.ip = 0;
      ++n_.it;
      n_.t = n_.t + g_->dt;
      n_.p = g_->pmin - g_->dp;
    }
    n_.p = n_.p + g_->dp;
  }

 private:
  const Grid* g_;
  Node n_;
};

// Calls tick about every kTickEvery of a run on the calling thread; looks at
// the clock every `stride` nodes, the stride fitted to the cost of a node.
class Ticker {
 public:
  explicit Ticker(const Tick& tick) : tick_(tick), last_(Clock::now()) {}
  bool operator()(std::int64_t done) {
    if (!tick_ || ++count_ < stride_) return true;
    count_ = 0;
    const auto now = Clock::now();
    const auto since = now - last_;
    if (since < kTickEvery / 8) stride_ = std::min<std::int64_t>(stride_ * 2, 1 << 16);
    if (since > kTickEvery * 2 && stride_ > 1) stride_ /= 2;
    if (since < kTickEvery) return true;
    last_ = now;
    return tick_(done);
  }

 private:
  const Tick& tick_;
  Clock::time_point last_;
  std::int64_t count_ = 0, stride_ = 1;
};

// A range of nodes computed by one worker with a fluid of its own. The worker
// claims its nodes one by one from `range`; a worker without work of its own
// takes the far half of what is unclaimed (that part then follows this chunk
// as `tail`), so a chunk that runs long does not keep the others idle.
struct Chunk {
  Node first;
  Node before;          // the node before `first`, for a model that remembers it
  bool has_before = false;
  int count = 0;        // nodes of this chunk, less any split off
  std::vector<Result> results;
  bool done = false;
  std::shared_ptr<Chunk> tail;  // the part split off, handed on right after this one
  std::size_t bytes = 0;        // what its results' notices hold

  // Next node to claim (high half) and end of the chunk (low half).
  std::atomic<std::uint64_t> range{0};
  static constexpr std::uint64_t pack(std::uint32_t next, std::uint32_t end) {
    return (std::uint64_t{next} << 32) | end;
  }
  // The next node's place, or -1 when none is left.
  int claim() {
    std::uint64_t r = range.load(std::memory_order_relaxed);
    for (;;) {
      const std::uint32_t next = static_cast<std::uint32_t>(r >> 32), end = static_cast<std::uint32_t>(r);
      if (next >= end) return -1;
      if (range.compare_exchange_weak(r, pack(next + 1, end), std::memory_order_relaxed)) return static_cast<int>(next);
    }
  }
  int unclaimed() const {
    const std::uint64_t r = range.load(std::memory_order_relaxed);
    const std::uint32_t next = static_cast<std::uint32_t>(r >> 32), end = static_cast<std::uint32_t>(r);
    return next < end ? static_cast<int>(end - next) : 0;
  }
  // Ends the chunk at the middle of its unclaimed nodes; returns the place
  // of the first node given up, or -1 when fewer than two are unclaimed.
  int split() {
    std::uint64_t r = range.load(std::memory_order_relaxed);
    for (;;) {
      const std::uint32_t next = static_cast<std::uint32_t>(r >> 32), end = static_cast<std::uint32_t>(r);
      if (next >= end || end - next < 2) return -1;
      const std::uint32_t mid = next + (end - next + 1) / 2;
      if (range.compare_exchange_weak(r, pack(next, mid), std::memory_order_relaxed)) return static_cast<int>(mid);
    }
  }
  // Ends the chunk at its next unclaimed node; returns that node's place, or
  // -1 when none is unclaimed.
  int cut() {
    std::uint64_t r = range.load(std::memory_order_relaxed);
    for (;;) {
      const std::uint32_t next = static_cast<std::uint32_t>(r >> 32), end = static_cast<std::uint32_t>(r);
      if (next >= end) return -1;
      if (range.compare_exchange_weak(r, pack(next, next), std::memory_order_relaxed)) return static_cast<int>(next);
    }
  }
};

// The memory of a result beyond its fixed part: its notices' texts. A node of
// code 12 far outside its range raises a thousand warnings, 90 kB.
std::size_t notice_bytes(const Result& r) {
  std::size_t n = 0;
  for (const Notice& note : r.notices) n += sizeof(Notice) + note.text.size() + note.routine.size();
  return n;
}

// A worker adds the bytes of its notices to the shared count in steps of at
// most this much.
constexpr std::size_t kByteStep = std::size_t{64} << 10;

// The signals a worker takes none of: the asynchronous ones (SIGINT, SIGTERM,
// ...) go to the calling thread, whose blocked write they must interrupt.
// Those raised by a fault of the thread itself stay.
sigset_t asynchronous_signals() {
  sigset_t set;
  sigfillset(&set);
  for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS}) sigdelset(&set, sig);
  return set;
}

}  // namespace

std::int64_t run_grid(Fluid& fluid, const Grid& grid, double x, Request request, const Sink& sink,
                      const Tick& tick) {
  if (grid.np <= 0 || grid.nt <= 0) return 0;
  Result r;
  Ticker ticker(tick);
  const std::int64_t total = grid.nodes();
  Cursor c(grid);
  for (std::int64_t k = 0; k < total; ++k, c.next()) {
    fluid.evaluate(c.node().p, c.node().t, x, r, request);
    if (!sink(c.node(), r) || !ticker(k + 1)) return k + 1;
  }
  return total;
}

std::int64_t run_grid(const Setup& setup, Request request, const Grid& grid, double x, int jobs,
                      const Sink& sink, const Tick& tick, std::chrono::nanoseconds threads_from) {
  return detail::run_grid(setup, grid, x, jobs, sink, tick, threads_from, detail::AheadBounds{}, request);
}

std::int64_t detail::run_grid(const Setup& setup, const Grid& grid, double x, int jobs, const Sink& sink,
                              const Tick& tick, std::chrono::nanoseconds threads_from, const AheadBounds& bounds,
                              Request request) {
  if (grid.np <= 0 || grid.nt <= 0) return 0;
  const NodeHistory history = model(setup.code()).history;
  const std::int64_t total = grid.nodes();
  if (jobs <= 1 || history == NodeHistory::chain || total < 2) {
    Fluid fluid(setup);
    return run_grid(fluid, grid, x, request, sink, tick);
  }

  // The first nodes here, timed: up to kProbeNodes of them or kProbeTime of
  // model time. A model cheaper than threads_from a node goes on here.
  constexpr std::int64_t kProbeNodes = 256;
  constexpr auto kProbeTime = std::chrono::milliseconds(20);
  Cursor cursor(grid);
  Node last_taken{};
  std::int64_t taken = 0;
  // The probe's fluid, which also runs the rest where the grid stays on this
  // thread: it has just been at the node before the rest.
  Fluid here(setup);
  Result r;
  Ticker ticker(tick);
  const auto rest_here = [&] {
    for (; taken < total; ++taken, cursor.next()) {
      here.evaluate(cursor.node().p, cursor.node().t, x, r, request);
      if (!sink(cursor.node(), r) || !ticker(taken + 1)) return taken + 1;
    }
    return total;
  };
  {
    Clock::duration model_time{};
    while (taken < total && (threads_from.count() == 0 ? taken < 1 : taken < kProbeNodes && model_time < kProbeTime)) {
      const auto start = Clock::now();
      here.evaluate(cursor.node().p, cursor.node().t, x, r, request);
      model_time += Clock::now() - start;
      ++taken;
      if (!sink(cursor.node(), r) || !ticker(taken)) return taken;
      last_taken = cursor.node();
      cursor.next();
    }
    if (taken == total) return total;
    if (model_time < threads_from * taken) return rest_here();
  }

  // Workers take chunks in grid order, each sized for about kChunkTime of
  // work; the caller hands the results on in order. No worker starts a chunk
  // more than `ahead` nodes beyond those handed on, nor, while the results
  // ahead hold bounds.ahead_bytes of notices, any chunk but the one the
  // caller waits for, so memory stays bounded however slowly the sink takes
  // the results (a reader that takes the rows slowly must not make the notices
  // of thousands of nodes pile up). A chunk ends early, its unclaimed nodes
  // becoming a rest that follows it, once it holds bounds.chunk_bytes, or
  // once the bound is reached and it is not the chunk the caller waits for.
  constexpr auto kChunkTime = std::chrono::milliseconds(4);
  constexpr int kMaxChunk = 4096;
  const std::int64_t ahead = std::max<std::int64_t>(16384, 4LL * jobs);

  std::mutex mu;
  std::condition_variable work_cv, done_cv;
  std::deque<std::shared_ptr<Chunk>> chunks;  // taken and not yet handed on, in grid order
  // Chunks handed on, kept for their results' storage: a cheap model's
  // chunks are thousands of results, which fresh would be fresh pages.
  std::vector<std::shared_ptr<Chunk>> spare;
  std::vector<Chunk*> running;  // chunks being computed, at most one a worker
  // Chunks ended early: the rests of their nodes, not yet started, each the
  // tail of the chunk before it.
  std::vector<std::shared_ptr<Chunk>> rests;
  std::size_t spare_bytes = 0;
  std::atomic<std::size_t> ahead_bytes{0};  // notices of the results not yet handed on
  const std::int64_t probed = taken;
  std::int64_t delivered = probed;
  int chunk_size = 1;
  bool stop = false;
  // The same, read by the workers between the nodes of a chunk: a run that
  // ends waits for no chunk to finish (a slow model's chunk is seconds).
  std::atomic<bool> quit{false};

  const auto new_chunk = [&] {
    if (spare.empty()) return std::make_shared<Chunk>();
    std::shared_ptr<Chunk> chunk = std::move(spare.back());
    spare.pop_back();
    spare_bytes -= chunk->bytes;
    chunk->bytes = 0;
    chunk->done = false;
    chunk->tail.reset();
    return chunk;
  };
  const auto within_bound = [&] { return ahead_bytes.load(std::memory_order_relaxed) < bounds.ahead_bytes; };
  // The next nodes of the grid as a chunk, in the queue.
  const auto take = [&] {
    std::shared_ptr<Chunk> chunk = new_chunk();
    chunk->first = cursor.node();
    chunk->before = last_taken;
    chunk->has_before = taken > 0;
    chunk->count = static_cast<int>(std::min<std::int64_t>(chunk_size, total - taken));
    for (int k = 0; k < chunk->count; ++k) {
      last_taken = cursor.node();
      cursor.next();
    }
    taken += chunk->count;
    chunks.push_back(chunk);
    return chunk;
  };
  // The nodes of `from` from place `mid` on, given up by it, as a chunk of
  // their own right after it.
  const auto split_off = [&](Chunk* from, int mid) {
    std::shared_ptr<Chunk> piece = new_chunk();
    Cursor c(grid, from->first);
    for (int k = 1; k < mid; ++k) c.next();
    piece->before = c.node();
    piece->has_before = true;
    c.next();
    piece->first = c.node();
    piece->count = from->count - mid;
    from->count = mid;
    piece->tail = std::move(from->tail);
    from->tail = piece;
    return piece;
  };
  // The far half of the unclaimed nodes of the running chunk that has most,
  // as a chunk of its own after it; none when no chunk has two unclaimed.
  const auto steal = [&]() -> std::shared_ptr<Chunk> {
    Chunk* from = nullptr;
    for (Chunk* c : running) {
      if (c->unclaimed() >= 2 && (!from || c->unclaimed() > from->unclaimed())) from = c;
    }
    if (!from) return nullptr;
    const int mid = from->split();
    if (mid < 0) return nullptr;
    return split_off(from, mid);
  };
  // The rest to start next: the first in grid order, if it may start (within
  // the bound, or the chunk the caller waits for).
  const auto next_rest = [&]() -> std::shared_ptr<Chunk> {
    auto first = rests.end();
    for (auto r = rests.begin(); r != rests.end(); ++r)
      if (first == rests.end() || (*r)->first.index < (*first)->first.index) first = r;
    if (first == rests.end() || !(within_bound() || (!chunks.empty() && chunks.front() == *first))) return nullptr;
    std::shared_ptr<Chunk> rest = std::move(*first);
    *first = std::move(rests.back());
    rests.pop_back();
    return rest;
  };

  const auto worker = [&] {
    // A model without history gives each node the same result in any fluid,
    // so a worker keeps one; one that remembers the node before starts each
    // chunk afresh from that node.
    std::unique_ptr<Fluid> own;
    if (history == NodeHistory::none) own = std::make_unique<Fluid>(setup);
    std::unique_lock lock(mu);
    for (;;) {
      if (stop) return;
      std::shared_ptr<Chunk> chunk = next_rest();
      if (chunk) {
      } else if (taken < total && taken - delivered < ahead && within_bound()) {
        chunk = take();
      } else if (!within_bound() || !(chunk = steal())) {
        // Every node claimed, and none to be given back: no chunk will have
        // two unclaimed again.
        if (taken >= total && rests.empty() && running.empty()) return;
        work_cv.wait(lock);
        continue;
      }
      chunk->range.store(Chunk::pack(0, static_cast<std::uint32_t>(chunk->count)), std::memory_order_relaxed);
      running.push_back(chunk.get());
      const int planned = chunk->count;
      if (static_cast<int>(chunk->results.size()) < planned) chunk->results.resize(planned);
      lock.unlock();

      const auto start = Clock::now();
      std::optional<Fluid> fresh;
      if (!own) {
        fresh.emplace(setup);
        // What the fluid did at the node before is part of this node's result.
        if (history == NodeHistory::previous_node && chunk->has_before)
          fresh->evaluate(chunk->before.p, chunk->before.t, x);
      }
      Fluid& fluid = own ? *own : *fresh;
      Cursor c(grid, chunk->first);
      int computed = 0;
      std::size_t unshared = 0;  // bytes not yet in ahead_bytes
      bool ended_early = false;
      for (int k; !quit.load(std::memory_order_relaxed) && (k = chunk->claim()) >= 0; c.next(), ++computed) {
        fluid.evaluate(c.node().p, c.node().t, x, chunk->results[k], request);
        const std::size_t b = notice_bytes(chunk->results[k]);
        chunk->bytes += b;
        unshared += b;
        if (unshared >= std::min(kByteStep, bounds.ahead_bytes / 16)) {
          ahead_bytes.fetch_add(unshared, std::memory_order_relaxed);
          unshared = 0;
        }
        if (chunk->bytes < bounds.chunk_bytes && within_bound()) continue;
        std::lock_guard guard(mu);
        if (chunk->bytes < bounds.chunk_bytes && !chunks.empty() && chunks.front() == chunk) continue;
        const int mid = chunk->cut();
        if (mid >= 0) rests.push_back(split_off(chunk.get(), mid));
        ended_early = true;
        break;
      }
      ahead_bytes.fetch_add(unshared, std::memory_order_relaxed);
      const auto took = Clock::now() - start;

      lock.lock();
      running.erase(std::find(running.begin(), running.end(), chunk.get()));
      chunk->done = true;
      if (computed == planned && !ended_early) {  // a chunk split is no measure of its size
        if (took < kChunkTime / 2 && chunk_size < kMaxChunk) {
          chunk_size *= 2;
        } else if (took > kChunkTime * 4 && chunk_size > 1) {
          chunk_size /= 2;
        }
      }
      // A rest to take up, or the last workers may end.
      if (ended_early || taken >= total) work_cv.notify_all();
      done_cv.notify_all();
    }
  };

  // The workers stop and are joined however the caller's loop ends (a sink
  // may throw).
  struct Pool {
    std::mutex& mu;
    std::condition_variable& cv;
    bool& stop;
    std::atomic<bool>& quit;
    std::vector<std::thread> threads;
    ~Pool() {
      quit.store(true, std::memory_order_relaxed);
      {
        std::lock_guard lock(mu);
        stop = true;
      }
      cv.notify_all();
      for (std::thread& th : threads) th.join();
    }
  } pool{mu, work_cv, stop, quit, {}};
  pool.threads.reserve(jobs);
  {
    const sigset_t quiet = asynchronous_signals();
    sigset_t old;
    pthread_sigmask(SIG_BLOCK, &quiet, &old);
    // A thread that cannot be made (a limit on threads or memory): the grid
    // goes on with those there are.
    try {
      for (int w = 0; w < jobs; ++w) pool.threads.emplace_back(worker);
    } catch (const std::system_error&) {
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }
  if (pool.threads.empty()) return rest_here();  // not one: the rest here

  std::int64_t handed = probed;
  bool ended = false;
  auto last_tick = Clock::now();
  const auto ticked = [&] {
    if (!tick || Clock::now() - last_tick < kTickEvery) return true;
    last_tick = Clock::now();
    return tick(handed);
  };
  while (!ended && handed < total) {
    std::shared_ptr<Chunk> chunk;
    {
      std::unique_lock lock(mu);
      while (!ended && (chunks.empty() || !chunks.front()->done)) {
        // Until the next tick is due, so that ticks keep their pace while
        // chunks come in.
        done_cv.wait_for(lock, std::max<Clock::duration>(kTickEvery - (Clock::now() - last_tick),
                                                          std::chrono::milliseconds(1)));
        lock.unlock();
        ended = !ticked();
        lock.lock();
      }
      if (ended) break;
      chunk = std::move(chunks.front());
      chunks.pop_front();
      // What was split off this chunk comes next.
      if (chunk->tail) chunks.push_front(std::move(chunk->tail));
    }
    Cursor c(grid, chunk->first);
    for (int k = 0; k < chunk->count && !ended; ++k, c.next()) {
      ++handed;
      ended = !sink(c.node(), chunk->results[k]);
    }
    // A chunk whose notices are large is not kept: its storage would keep them.
    ahead_bytes.fetch_sub(chunk->bytes, std::memory_order_relaxed);
    {
      std::lock_guard lock(mu);
      delivered = handed;
      if (chunk->bytes < bounds.keep_bytes && spare_bytes + chunk->bytes <= bounds.spare_bytes) {
        spare_bytes += chunk->bytes;
        spare.push_back(std::move(chunk));
      }
    }
    chunk.reset();  // freed here, outside the lock, when it was not kept
    work_cv.notify_all();
    if (!ended) ended = !ticked();
  }
  return handed;
}

}  // namespace fluidsuite
