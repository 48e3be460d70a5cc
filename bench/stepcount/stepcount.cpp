// Counts the machine instructions the processor itself runs in chosen
// functions of a program, by single-stepping them under ptrace (Linux,
// x86-64). Callgrind runs programs on its own emulated processor, which
// lacks some of the instruction sets the renderer picks at run time; this
// counts the path the real processor takes.
//
//   tavlin_stepcount [--every N] [--first K] --fn OFFSET NAME [--fn ...] [--count OFFSET NAME ...] -- PROGRAM ARGS...
//
// OFFSET is the function's address in the executable file (as `nm` prints
// it for a position-independent executable). Every --fn function has a
// breakpoint at its entry; every Nth call (N = 1 by default), from call K
// on (0 by default), is stepped
// instruction by instruction until it returns to its caller, the others run
// at full speed. --count functions are only counted as calls (frames, say).
// The functions stepped must not be recursive and must be entered by a call.
// Prints one line per function: "NAME calls C stepped S instructions I",
// where I is the sum over the stepped calls.
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
struct Breakpoint
{
    uint64_t offset = 0;
    std::string name;
    bool stepped = false; // false: calls counted only
    uint64_t address = 0;
    long original = 0; // the word at address before the breakpoint went in
    uint64_t calls = 0, steps_taken = 0, instructions = 0;
};

[[noreturn]] void Fail(const char *what)
{
    fprintf(stderr, "tavlin_stepcount: %s: %s\n", what, strerror(errno));
    exit(2);
}

// The load address of the executable's first mapping.
uint64_t LoadBase(pid_t pid, const std::string &exe)
{
    char real[4096];
    std::string want = realpath(exe.c_str(), real) ? real : exe;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);)
    {
        size_t slash = line.find('/');
        if (slash == std::string::npos || line.substr(slash) != want)
            continue;
        uint64_t start = 0, offset = 0;
        if (sscanf(line.c_str(), "%" SCNx64 "-%*x %*s %" SCNx64, &start, &offset) == 2 && offset == 0)
            return start;
    }
    fprintf(stderr, "tavlin_stepcount: %s is not mapped in the child\n", want.c_str());
    exit(2);
}

void Arm(pid_t pid, Breakpoint &b)
{
    long patched = (b.original & ~0xffL) | 0xcc;
    if (ptrace(PTRACE_POKETEXT, pid, (void *)b.address, (void *)patched) == -1)
        Fail("poke");
}

void Disarm(pid_t pid, const Breakpoint &b)
{
    if (ptrace(PTRACE_POKETEXT, pid, (void *)b.address, (void *)b.original) == -1)
        Fail("poke");
}

// Steps once; returns false when the child ended. A signal that arrives
// while stepping is handed on to the child.
bool StepOnce(pid_t pid, int &status)
{
    int sig = 0;
    for (;;)
    {
        if (ptrace(PTRACE_SINGLESTEP, pid, nullptr, (void *)(long)sig) == -1)
            Fail("single step");
        if (waitpid(pid, &status, 0) == -1)
            Fail("wait");
        if (WIFEXITED(status) || WIFSIGNALED(status))
            return false;
        sig = WSTOPSIG(status);
        if (sig == SIGTRAP)
            return true;
    }
}
} // namespace

int main(int argc, char **argv)
{
    std::vector<Breakpoint> bps;
    uint64_t every = 1, first = 0;
    int i = 1;
    for (; i < argc; i++)
    {
        std::string a = argv[i];
        if (a == "--")
        {
            i++;
            break;
        }
        if (a == "--every" && i + 1 < argc)
            every = strtoull(argv[++i], nullptr, 10);
        else if (a == "--first" && i + 1 < argc)
            first = strtoull(argv[++i], nullptr, 10);
        else if ((a == "--fn" || a == "--count") && i + 2 < argc)
        {
            Breakpoint b;
            b.offset = strtoull(argv[i + 1], nullptr, 16);
            b.name = argv[i + 2];
            b.stepped = a == "--fn";
            bps.push_back(b);
            i += 2;
        }
        else
        {
            fprintf(stderr, "usage: tavlin_stepcount [--every N] [--first K] --fn OFFSET NAME ... [--count OFFSET NAME ...] -- PROGRAM ARGS...\n");
            return 2;
        }
    }
    if (i >= argc || bps.empty() || every == 0)
    {
        fprintf(stderr, "tavlin_stepcount: no program or no function given\n");
        return 2;
    }

    pid_t pid = fork();
    if (pid == 0)
    {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execv(argv[i], argv + i);
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) == -1 || !WIFSTOPPED(status))
        Fail("start");
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, (void *)(long)PTRACE_O_EXITKILL);

    const uint64_t base = LoadBase(pid, argv[i]);
    for (Breakpoint &b : bps)
    {
        b.address = base + b.offset;
        errno = 0;
        b.original = ptrace(PTRACE_PEEKTEXT, pid, (void *)b.address, nullptr);
        if (errno)
            Fail("peek");
        Arm(pid, b);
    }

    int sig = 0;
    for (;;)
    {
        if (ptrace(PTRACE_CONT, pid, nullptr, (void *)(long)sig) == -1)
            Fail("continue");
        if (waitpid(pid, &status, 0) == -1)
            Fail("wait");
        if (WIFEXITED(status) || WIFSIGNALED(status))
            break;
        sig = WSTOPSIG(status);
        if (sig != SIGTRAP)
            continue; // handed on at the next continue
        sig = 0;

        user_regs_struct regs;
        if (ptrace(PTRACE_GETREGS, pid, nullptr, &regs) == -1)
            Fail("registers");
        Breakpoint *hit = nullptr;
        for (Breakpoint &b : bps)
            if (b.address == regs.rip - 1)
                hit = &b;
        if (!hit)
            continue;

        // Back to the function's first instruction, as it stands in the file.
        Disarm(pid, *hit);
        regs.rip--;
        if (ptrace(PTRACE_SETREGS, pid, nullptr, &regs) == -1)
            Fail("registers");
        const uint64_t call = hit->calls++;
        const bool step = hit->stepped && call >= first && (call - first) % every == 0;

        if (!step)
        {
            if (!StepOnce(pid, status))
                break;
            Arm(pid, *hit);
            continue;
        }

        // Step until the return lands at the caller with the stack as it was
        // before the call.
        errno = 0;
        const uint64_t entry_sp = regs.rsp;
        const uint64_t ret = (uint64_t)ptrace(PTRACE_PEEKDATA, pid, (void *)entry_sp, nullptr);
        if (errno)
            Fail("peek");
        uint64_t n = 0;
        bool alive = true;
        for (;;)
        {
            // Another function's breakpoint on the way: its first
            // instruction runs as it stands in the file, and the call counts.
            Breakpoint *inner = nullptr;
            for (Breakpoint &b : bps)
                if (&b != hit && b.address == regs.rip)
                    inner = &b;
            if (inner)
            {
                Disarm(pid, *inner);
                inner->calls++;
            }
            alive = StepOnce(pid, status);
            if (inner && alive)
                Arm(pid, *inner);
            if (!alive)
                break;
            n++;
            if (ptrace(PTRACE_GETREGS, pid, nullptr, &regs) == -1)
                Fail("registers");
            if (regs.rip == ret && regs.rsp == entry_sp + 8)
                break;
        }
        if (!alive)
            break;
        hit->steps_taken++;
        hit->instructions += n;
        Arm(pid, *hit);
    }

    for (const Breakpoint &b : bps)
        if (b.stepped)
            printf("%s calls %" PRIu64 " stepped %" PRIu64 " instructions %" PRIu64 "\n", b.name.c_str(), b.calls,
                   b.steps_taken, b.instructions);
        else
            printf("%s calls %" PRIu64 "\n", b.name.c_str(), b.calls);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
