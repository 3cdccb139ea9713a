// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader_bench.cpp - how fast Open reads a data file, next to the floor: a
 * bare fast_float loop that parses every number of the same bytes into
 * doubles, as the reader does, skipping whitespace and nothing else.  The reader reads short decimals with its own
 * parser, so one pair also sets Open against the bare loop with that parser
 * (Parse_item): what the reader adds to parsing.
 *
 * Each pair benchmark times Open and the bare loop alternately in every
 * iteration (A B A B ...), because the speed of these machines drifts within
 * minutes; it reports the medians and the median of the per-pair ratios.
 * The files are generated into /tmp/lumetra2-reader-bench once and kept.  No
 * panel is loaded, so the redraw at the end of Open costs nothing.
 *
 *   ./reader_bench [--benchmark_filter=...]
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <time.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fast_float/fast_float.h>

#include "lumetra2.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path bench_dir = "/tmp/lumetra2-reader-bench";
const char *key_lines = "X_AXIS_NAME=Time [s]\nY_AXIS_NAME=Level\nGRAPH_TITLE=Bench run\n";

/* Rows of ten numbers of 4 to 5 decimals, about 85 bytes a row. */
std::string numeric_rows(int rows)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::string text;
    char number[32];
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < MAX_COLUMNS; ++c) {
            snprintf(number, sizeof number, c ? " %.5f" : "%.5f", value(random));
            text += number;
        }
        text += '\n';
    }
    return text;
}

/* One line of numbers, size bytes long. */
std::string one_line(size_t size)
{
    std::string text = numeric_rows(size / 80 + 1);
    std::replace(text.begin(), text.end(), '\n', ' ');
    text.resize(size - 1);
    return text + "\n";
}

std::string make_file(const std::string &name, const std::string &contents)
{
    fs::create_directories(bench_dir);
    fs::path path = bench_dir / name;
    if (!fs::exists(path) || fs::file_size(path) != contents.size())
        std::ofstream(path, std::ios::binary) << contents;
    return path.string();
}

std::string read_whole(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool is_blank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

/* The floor: every number of the bytes parsed by parse_one, whitespace
 * skipped, a byte skipped where no number starts (the key lines).  A template,
 * so that the parser is inlined as in a hand-written loop. */
template <char *(*parse_one)(char *, char *, double *)>
double bare_loop_sum(char *p, char *end)
{
    double sum = 0;
    while (p < end) {
        while (p < end && is_blank(*p))
            ++p;
        if (p == end)
            break;
        double value;
        char *next = parse_one(p, end, &value);
        if (next == p) {
            ++p;
            continue;
        }
        sum += value;
        p = next;
    }
    return sum;
}

/* Where the number at p ends, p itself when none starts there. */
inline char *fast_float_number(char *p, char *end, double *value)
{
    auto result = fast_float::from_chars(p, end, *value);
    return result.ec == std::errc() ? const_cast<char *>(result.ptr) : p;
}

double bare_parse(char *p, char *end)
{
    return bare_loop_sum<fast_float_number>(p, end);
}

/* The same floor with the reader's own number parser in place of fast_float:
 * Open against it shows what the reader adds to parsing (reading, the key
 * scan, lines, storing). */
double bare_parse_item(char *p, char *end)
{
    return bare_loop_sum<Parse_item>(p, end);
}

/* The bare loop for a file too big to hold: read through a 1 MiB buffer,
 * a chunk cut after its last blank. */
double bare_parse_streamed(const std::string &path)
{
    static std::vector<char> chunk(size_t{1} << 20);
    int fd = open(path.c_str(), O_RDONLY);
    double sum = 0;
    size_t kept = 0;
    ssize_t got;
    while ((got = read(fd, chunk.data() + kept, chunk.size() - kept)) > 0) {
        char *end = chunk.data() + kept + got;
        char *cut = end;
        while (cut > chunk.data() && !is_blank(cut[-1]))
            --cut;
        sum += bare_parse(chunk.data(), cut);
        kept = end - cut;
        std::copy(cut, end, chunk.data());
    }
    close(fd);
    return sum + bare_parse(chunk.data(), chunk.data() + kept);
}

/* One pass over the file: read through a 1 MiB buffer and nothing else. */
size_t read_pass(const std::string &path)
{
    static std::vector<char> chunk(size_t{1} << 20);
    int fd = open(path.c_str(), O_RDONLY);
    size_t bytes = 0;
    ssize_t got;
    while ((got = read(fd, chunk.data(), chunk.size())) > 0)
        bytes += got;
    close(fd);
    return bytes;
}

void use_own_store()
{
    static std::vector<double> storage(size_t{MAX_COLUMNS} * MAX_POINTS);
    for (int c = 0; c < MAX_COLUMNS; ++c)
        data.column[c] = &storage[static_cast<size_t>(c) * MAX_POINTS];
}

/* Wall time and this thread's CPU time (user and system) since a start.  The
 * CPU time is the steadier figure when other programs share the machine. */
struct Stopwatch {
    Clock::time_point wall = Clock::now();
    double cpu = thread_cpu_seconds();

    static double thread_cpu_seconds()
    {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec + now.tv_nsec * 1e-9;
    }
    double wall_seconds() const { return std::chrono::duration<double>(Clock::now() - wall).count(); }
    double cpu_seconds() const { return thread_cpu_seconds() - cpu; }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Timings {
    std::vector<double> wall, cpu;
};

void note(Timings &t, const Stopwatch &watch)
{
    t.wall.push_back(watch.wall_seconds());
    t.cpu.push_back(watch.cpu_seconds());
}

double median_ratio(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> ratio;
    for (size_t i = 0; i < a.size(); ++i)
        ratio.push_back(a[i] / b[i]);
    return median(ratio);
}

/* Open and a floor, alternately; medians and the median ratio as counters. */
template <typename Floor>
void time_against(benchmark::State &state, const std::string &path, Floor floor)
{
    use_own_store();
    Timings open_time, floor_time;
    for (auto _ : state) {
        Stopwatch open_watch;
        if (Open(path.c_str()) != 1)
            state.SkipWithError(Read_failure_reason(open_outcome));
        note(open_time, open_watch);
        Stopwatch floor_watch;
        benchmark::DoNotOptimize(floor());
        note(floor_time, floor_watch);
    }
    state.counters["open_ms"] = median(open_time.wall) * 1e3;
    state.counters["floor_ms"] = median(floor_time.wall) * 1e3;
    state.counters["ratio"] = median_ratio(open_time.wall, floor_time.wall);
    state.counters["open_cpu_ms"] = median(open_time.cpu) * 1e3;
    state.counters["floor_cpu_ms"] = median(floor_time.cpu) * 1e3;
    state.counters["cpu_ratio"] = median_ratio(open_time.cpu, floor_time.cpu);
}

void open_against_bare_loop(benchmark::State &state, const std::string &contents, const char *name)
{
    std::string path = make_file(name, contents);
    std::string bytes = read_whole(path);
    time_against(state, path, [&] { return bare_parse(bytes.data(), bytes.data() + bytes.size()); });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}

void BM_Rows100k(benchmark::State &state)
{
    open_against_bare_loop(state, numeric_rows(100000), "rows100k.dat");
}

void BM_Rows100kAgainstOwnParser(benchmark::State &state)
{
    std::string path = make_file("rows100k.dat", numeric_rows(100000));
    std::string bytes = read_whole(path);
    time_against(state, path, [&] { return bare_parse_item(bytes.data(), bytes.data() + bytes.size()); });
}

void BM_Rows100kWithKeys(benchmark::State &state)
{
    open_against_bare_loop(state, key_lines + numeric_rows(100000), "rows100k_keys.dat");
}

void BM_Rows10k(benchmark::State &state)
{
    open_against_bare_loop(state, numeric_rows(10000), "rows10k.dat");
}

void BM_Rows10kWithKeys(benchmark::State &state)
{
    open_against_bare_loop(state, key_lines + numeric_rows(10000), "rows10k_keys.dat");
}

void BM_OneLine10MB(benchmark::State &state)
{
    open_against_bare_loop(state, one_line(10 << 20), "line10mb.dat");
}

/* 500 MB of rows without key lines: Open scans it all for keys, then reads
 * 100000 rows.  Against one plain read pass, and the bare loop streamed. */
std::string big_file(benchmark::State &state)
{
    const uintmax_t size = uintmax_t{500} << 20;
    fs::create_directories(bench_dir);
    fs::path path = bench_dir / "big500mb.dat";
    if (fs::exists(path) && fs::file_size(path) >= size)
        return path.string();
    struct statvfs disk;
    if (statvfs(bench_dir.c_str(), &disk) != 0 || uintmax_t{disk.f_bavail} * disk.f_frsize < (uintmax_t{2} << 30)) {
        state.SkipWithError("less than 2 GB free in /tmp: the 500 MB file is not made");
        return "";
    }
    std::string block = numeric_rows(100000);
    std::ofstream out(path, std::ios::binary);
    for (uintmax_t written = 0; written < size; written += block.size())
        out << block;
    return path.string();
}

void BM_Big500MBAgainstReadPass(benchmark::State &state)
{
    std::string path = big_file(state);
    if (!path.empty())
        time_against(state, path, [&] { return read_pass(path); });
}

void BM_Big500MBAgainstBareLoop(benchmark::State &state)
{
    std::string path = big_file(state);
    if (!path.empty())
        time_against(state, path, [&] { return bare_parse_streamed(path); });
}

}  // namespace

BENCHMARK(BM_Rows100k)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Rows100kAgainstOwnParser)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Rows100kWithKeys)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Rows10k)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Rows10kWithKeys)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_OneLine10MB)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Big500MBAgainstReadPass)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Big500MBAgainstBareLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
