#include "fluidsuite/batch.hpp"

#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>

#include "fluidsuite/isochore.hpp"
#include "fluidsuite/models.hpp"

namespace fluidsuite {

namespace {

bool same_notice(const Notice& a, const Notice& b) {
  return a.code == b.code && a.console == b.console && a.text == b.text && a.routine == b.routine;
}

// The number of `notice` in a list of distinct ones, added at the end when
// it is not there yet; found by the hash of its text (the list may grow and
// move its strings).
std::uint32_t number_in(std::vector<Notice>& distinct, std::unordered_multimap<std::size_t, std::uint32_t>& by_hash,
                        const Notice& notice) {
  const std::size_t h = std::hash<std::string_view>{}(notice.text);
  for (auto [at, end] = by_hash.equal_range(h); at != end; ++at)
    if (same_notice(distinct[at->second], notice)) return at->second;
  const auto id = static_cast<std::uint32_t>(distinct.size());
  distinct.push_back(notice);
  by_hash.emplace(h, id);
  return id;
}

// Merges the threads' notices in point order; the distinct notices are
// numbered anew in the order the points raise them, as one thread would.
void merge(const std::vector<NoticeGatherer>& parts, PointNotices& out) {
  struct Cursor {
    const PointNotices* part;
    std::size_t j;
    std::vector<std::int64_t> renumber;  // local id -> merged id, -1 before first seen
  };
  std::vector<Cursor> cursors;
  for (const NoticeGatherer& g : parts) {
    const PointNotices& p = g.notices();
    if (!p.points.empty()) cursors.push_back({&p, 0, std::vector<std::int64_t>(p.distinct.size(), -1)});
  }
  std::unordered_multimap<std::size_t, std::uint32_t> by_hash;
  for (;;) {
    Cursor* next = nullptr;
    for (Cursor& c : cursors)
      if (c.j < c.part->points.size() && (!next || c.part->points[c.j] < next->part->points[next->j])) next = &c;
    if (!next) break;
    const PointNotices& p = *next->part;
    for (std::size_t i = next->j == 0 ? 0 : p.ends[next->j - 1]; i < p.ends[next->j]; ++i) {
      std::int64_t& id = next->renumber[p.ids[i]];
      if (id < 0) id = number_in(out.distinct, by_hash, p.distinct[p.ids[i]]);  // equal notices of two threads are one
      out.ids.push_back(static_cast<std::uint32_t>(id));
    }
    out.points.push_back(p.points[next->j]);
    out.ends.push_back(out.ids.size());
    ++next->j;
  }
}

// write_point, inside this file so that the loops below inline it.
void put(const PointArrays& out, std::int64_t k, const Result& r) {
  if (out.status) out.status[k] = static_cast<std::int8_t>(r.status);
  if (out.message_code) out.message_code[k] = r.message_code;
  if (out.notice_count) out.notice_count[k] = static_cast<std::int32_t>(r.notices.size());
  for (int s = 0; s < kSpeciesCount; ++s) {
    if (out.y[s]) out.y[s][k] = r.y[s];
    if (out.ln_f[s]) out.ln_f[s][k] = r.ln_f[s];
    if (out.phi[s]) out.phi[s][k] = r.phi[s];
  }
  if (out.v_cm3_per_mol) out.v_cm3_per_mol[k] = r.v_cm3_per_mol;
  if (out.ln_fo2) out.ln_fo2[k] = r.ln_fo2;
  if (out.ln_fs2) out.ln_fs2[k] = r.ln_fs2;
  if (out.x_o) out.x_o[k] = r.x_o;
  if (out.density_g_cm3) out.density_g_cm3[k] = r.density_g_cm3;
  if (!out.derivatives()) return;
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const Derivatives* d = r.derivatives ? &*r.derivatives : nullptr;
  for (int s = 0; s < kSpeciesCount; ++s) {
    if (out.ln_phi[s]) out.ln_phi[s][k] = d ? d->ln_phi[s] : kNaN;
    if (out.dlnf_dp[s]) out.dlnf_dp[s][k] = d ? d->dlnf_dp[s] : kNaN;
    if (out.dlnf_dt[s]) out.dlnf_dt[s][k] = d ? d->dlnf_dt[s] : kNaN;
    if (out.vbar[s]) out.vbar[s][k] = d ? d->vbar[s] : kNaN;
  }
  if (out.z) out.z[k] = d ? d->z : kNaN;
  if (out.alpha_per_k) out.alpha_per_k[k] = d ? d->alpha_per_k : kNaN;
  if (out.beta_per_bar) out.beta_per_bar[k] = d ? d->beta_per_bar : kNaN;
  if (out.g_res_j_per_mol) out.g_res_j_per_mol[k] = d ? d->g_res_j_per_mol : kNaN;
  if (out.h_res_j_per_mol) out.h_res_j_per_mol[k] = d ? d->h_res_j_per_mol : kNaN;
  if (out.s_res_j_per_mol_k) out.s_res_j_per_mol_k[k] = d ? d->s_res_j_per_mol_k : kNaN;
  if (out.cp_res_j_per_mol_k) out.cp_res_j_per_mol_k[k] = d ? d->cp_res_j_per_mol_k : kNaN;
}

std::int64_t broadcast_size(std::span<const double> p, std::span<const double> t, std::span<const double> x,
                            const std::string& first = "p_bar") {
  std::size_t n = 1;
  for (const std::size_t s : {p.size(), t.size(), x.size()}) {
    if (s == 1) continue;
    if (n != 1 && s != n)
      throw std::invalid_argument(first + ", t_kelvin and x must each hold n values or one");
    n = s;
  }
  return static_cast<std::int64_t>(n);
}

double at(std::span<const double> v, std::int64_t k) { return v.size() == 1 ? v[0] : v[k]; }

// Evaluates point k into r: fluid.evaluate at the coordinates (p, t, x).
struct Evaluate {
  std::span<const double> p, t, x;
  Request request;
  void operator()(Fluid& f, std::int64_t k, Result& r) const {
    f.evaluate(at(p, k), at(t, k), at(x, k), r, request);
  }
};

using Clock = std::chrono::steady_clock;

// The control's keep_going, called on the calling thread between points
// about every control.every; the clock is read every few points (as many as
// take about a millisecond). True once the call is to end.
class Pacer {
 public:
  explicit Pacer(const PointsControl* control) : control_(control) {}
  bool stop() {
    if (!control_ || !control_->keep_going || stopped_) return stopped_;
    if (++count_ < stride_) return false;
    count_ = 0;
    const auto now = Clock::now();
    const auto since = now - last_look_;
    last_look_ = now;
    if (since < std::chrono::microseconds(500) && stride_ < 4096) stride_ *= 2;
    if (since > std::chrono::milliseconds(5) && stride_ > 1) stride_ /= 2;
    if (now - last_call_ < control_->every) return false;
    last_call_ = now;
    stopped_ = !control_->keep_going();
    return stopped_;
  }
  bool stopped() const { return stopped_; }

 private:
  const PointsControl* control_;
  Clock::time_point last_call_ = Clock::now(), last_look_ = Clock::now();
  long stride_ = 1, count_ = 0;
  bool stopped_ = false;
};

// Each point's result (point(fluid, k, result)) handed to `each(k, result)`,
// in order on one thread, or in blocks on `threads` threads; notices gathered
// as they come. `independent`: the point depends on nothing the fluid did
// before, whatever the model's history. False when the control ended it
// early.
template <class Point, class Each>
bool run(Fluid& fluid, std::span<const double> p, std::span<const double> t, std::span<const double> x,
         std::int64_t n, int threads, PointNotices* notices, const Point& point, const Each& each,
         bool independent, const PointsControl* control) {
  if (notices) notices->clear();
  if (n == 0) return true;
  constexpr std::int64_t kBlock = 64;
  // A model that carries every point into the next (codes 10, 11) runs in
  // order on the call's fluid. One that remembers the point before (code 4:
  // whether it has reported its composition reset) runs on threads where a
  // grid would: one composition at points the model computes, each block's
  // fluid first going through the point before it, the first block on the
  // call's fluid, which then remembers what the whole call would leave.
  const NodeHistory history = independent ? NodeHistory::none : model(fluid.setup().code()).history;
  bool spread = history == NodeHistory::none;
  if (history == NodeHistory::previous_node) {
    spread = true;
    const auto x0 = std::bit_cast<std::uint64_t>(at(x, 0));
    for (std::int64_t k = 0; k < n && spread; ++k)
      spread = at(p, k) > 0 && at(t, k) > 0 && std::bit_cast<std::uint64_t>(at(x, k)) == x0;
  }
  const std::int64_t blocks = (n + kBlock - 1) / kBlock;
  const int workers = spread ? static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(threads, blocks))) : 1;

  // Points from..to, until `stop()` says so.
  const auto span_of = [&](Fluid& f, NoticeGatherer* g, std::int64_t from, std::int64_t to, const auto& stop) {
    Result r;
    for (std::int64_t k = from; k < to && !stop(); ++k) {
      point(f, k, r);
      each(k, r);
      if (g && !r.notices.empty()) g->add(k, r.notices);
    }
  };
  if (workers == 1) {
    NoticeGatherer g;
    Pacer pacer(control);
    span_of(fluid, notices ? &g : nullptr, 0, n, [&] { return pacer.stop(); });
    if (notices) *notices = g.take();
    return !pacer.stopped();
  }

  // Threads take blocks of points as they come free, so that one slowed by
  // other work on its core holds the rest back by one block at most. The
  // calling thread waits for them, calling the control's keep_going.
  std::vector<NoticeGatherer> gathered(notices ? workers : 0);
  std::atomic<std::int64_t> next{0};
  std::exception_ptr failure;
  std::atomic<bool> failed{false}, ended{false};
  std::mutex mu;  // guards failure, running
  std::condition_variable finished;
  int running = 0;
  const auto stop = [&] { return failed.load(std::memory_order_relaxed) || ended.load(std::memory_order_relaxed); };
  {
    struct Joined {
      std::vector<std::thread> threads;
      ~Joined() {
        for (std::thread& th : threads) th.join();
      }
    } pool;
    pool.threads.reserve(workers);
    const auto work = [&](int w) {
      try {
        std::optional<Fluid> own;
        if (history == NodeHistory::none) own.emplace(fluid.setup());
        NoticeGatherer* g = notices ? &gathered[w] : nullptr;
        for (std::int64_t b; !stop() && (b = next.fetch_add(1)) < blocks;) {
          const std::int64_t from = b * kBlock, to = std::min(n, from + kBlock);
          if (own) {
            span_of(*own, g, from, to, stop);
          } else if (b == 0) {
            span_of(fluid, g, from, to, stop);
          } else {
            Fluid fresh(fluid.setup());
            fresh.evaluate(at(p, from - 1), at(t, from - 1), at(x, from - 1));
            span_of(fresh, g, from, to, stop);
          }
        }
      } catch (...) {
        std::lock_guard lock(mu);
        if (!failure) failure = std::current_exception();
        failed = true;
      }
      std::lock_guard lock(mu);
      if (--running == 0) finished.notify_all();
    };
    try {
      for (int w = 0; w < workers; ++w) {
        {
          std::lock_guard lock(mu);
          ++running;
        }
        pool.threads.emplace_back(work, w);
      }
    } catch (...) {
      failed = true;  // the threads started stop at their next point
      throw;
    }
    if (control && control->keep_going) {
      std::unique_lock lock(mu);
      while (!finished.wait_for(lock, control->every, [&] { return running == 0; })) {
        lock.unlock();
        bool go = false;
        try {
          go = control->keep_going();
        } catch (...) {
          std::lock_guard relock(mu);
          if (!failure) failure = std::current_exception();
          failed = true;
        }
        if (!go) ended = true;
        lock.lock();
        if (!go) break;
      }
    }
  }
  if (failure) std::rethrow_exception(failure);
  if (notices) merge(gathered, *notices);
  return !ended;
}

}  // namespace

void write_point(const PointArrays& out, std::int64_t k, const Result& r) { put(out, k, r); }

void NoticeGatherer::add(std::int64_t k, const std::vector<Notice>& list) {
  if (list.empty()) return;
  // Mostly the notices of the point before, in the same order.
  const std::size_t begin = n_.ends.empty() ? 0 : n_.ends.back();
  const std::size_t previous = n_.ends.size() < 2 ? 0 : n_.ends[n_.ends.size() - 2];
  for (std::size_t j = 0; j < list.size(); ++j) {
    const std::size_t before = previous + j;
    if (before < begin && same_notice(n_.distinct[n_.ids[before]], list[j])) {
      n_.ids.push_back(n_.ids[before]);
      continue;
    }
    n_.ids.push_back(number_in(n_.distinct, by_hash_, list[j]));
  }
  n_.points.push_back(k);
  n_.ends.push_back(n_.ids.size());
}

PointNotices NoticeGatherer::take() {
  PointNotices out = std::move(n_);
  n_.clear();
  by_hash_.clear();
  return out;
}

std::int64_t evaluate_points(Fluid& fluid, std::span<const double> p_bar, std::span<const double> t_kelvin,
                             std::span<const double> x, const PointArrays& out, PointNotices* notices,
                             int threads) {
  return evaluate_points(fluid, p_bar, t_kelvin, x, out, notices, threads, PointsControl{});
}

std::int64_t evaluate_points(Fluid& fluid, std::span<const double> p_bar, std::span<const double> t_kelvin,
                             std::span<const double> x, const PointArrays& out, PointNotices* notices,
                             int threads, const PointsControl& control) {
  const std::int64_t n = broadcast_size(p_bar, t_kelvin, x);
  const Evaluate point{p_bar, t_kelvin, x, {.derivatives = out.derivatives()}};
  const bool done = run(fluid, p_bar, t_kelvin, x, n, threads, notices, point,
                        [&](std::int64_t k, const Result& r) { put(out, k, r); }, false, &control);
  return done ? n : -1;
}

std::vector<Result> evaluate_points(Fluid& fluid, std::span<const double> p_bar, std::span<const double> t_kelvin,
                                    std::span<const double> x, int threads, Request request) {
  const std::int64_t n = broadcast_size(p_bar, t_kelvin, x);
  std::vector<Result> results(static_cast<std::size_t>(n));
  run(fluid, p_bar, t_kelvin, x, n, threads, nullptr, Evaluate{p_bar, t_kelvin, x, request},
      [&](std::int64_t k, const Result& r) { results[static_cast<std::size_t>(k)] = r; }, false, nullptr);
  return results;
}

std::int64_t isochore_points(Fluid& fluid, std::span<const double> q, std::span<const double> t_kelvin,
                             std::span<const double> x, bool density, double* p_bar, const PointArrays& out,
                             PointNotices* notices, int threads) {
  return isochore_points(fluid, q, t_kelvin, x, density, p_bar, out, notices, threads, PointsControl{});
}

std::int64_t isochore_points(Fluid& fluid, std::span<const double> q, std::span<const double> t_kelvin,
                             std::span<const double> x, bool density, double* p_bar, const PointArrays& out,
                             PointNotices* notices, int threads, const PointsControl& control) {
  const std::int64_t n = broadcast_size(q, t_kelvin, x, density ? "density_g_cm3" : "v_cm3_per_mol");
  // Each point's search into the point's own storage; the result handed on
  // is the one it found (the pressure beside it), with the derivatives there
  // when asked for.
  const bool derivatives = out.derivatives();
  const auto point = [&](Fluid& f, std::int64_t k, Result& r) {
    IsochorePoint found;
    std::swap(found.result, r);  // r's storage serves the search
    const Request request{.derivatives = derivatives};
    if (density) {
      isochore_density(f, at(q, k), at(t_kelvin, k), at(x, k), found, request);
    } else {
      isochore(f, at(q, k), at(t_kelvin, k), at(x, k), found, request);
    }
    std::swap(found.result, r);
    if (p_bar) p_bar[k] = found.p_bar;
  };
  const bool done = run(fluid, q, t_kelvin, x, n, threads, notices, point,
                        [&](std::int64_t k, const Result& r) { put(out, k, r); }, true, &control);
  return done ? n : -1;
}

}  // namespace fluidsuite
