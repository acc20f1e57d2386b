#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/TempDir.h"

// Runs the built stickguard executable as a player's machine would: its own process, an argument
// vector (no shell), standard output and error captured to files, and a deadline after which it is
// killed, so that a hung game fails the test instead of hanging it.
namespace e2e {

// The run's data and output directory.
struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("stickguard-e2e") {}
};

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Run {
    int exitCode = -1;  // -1 when it did not exit by itself
    int signal = 0;     // the signal that ended it, if any
    bool timedOut = false;
    std::string out;
    std::string err;
};

class Process {
  public:
    // `outFd` and `errFd`, when given, take the place of the captured files (a pipe, say).
    Process(const std::vector<std::string>& arguments, const std::filesystem::path& logDir,
            const std::vector<std::string>& environment = {}, int outFd = -1, int errFd = -1) {
        outPath_ = logDir / "stdout.txt";
        errPath_ = logDir / "stderr.txt";
        pid_ = fork();
        if (pid_ == 0) {
            const int out = outFd >= 0 ? outFd : open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = errFd >= 0 ? errFd : open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(err, 2);
            for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
            std::vector<char*> argv;
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Process() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    void Signal(int signal) const {
        if (pid_ > 0 && !reaped_) kill(pid_, signal);
    }
    std::string Err() const { return ReadFile(errPath_); }
    std::string Out() const { return ReadFile(outPath_); }

    // Waits until the error output holds `text` (a log line such as "first frame presented") or the
    // deadline passes; whether it came. It looks every millisecond, so what follows starts close after.
    bool WaitForErr(std::string_view text, std::chrono::milliseconds deadline) const {
        return WaitForText(errPath_, text, deadline);
    }
    // The same for the standard output (an answer of the headless driver, say).
    bool WaitForOut(std::string_view text, std::chrono::milliseconds deadline) const {
        return WaitForText(outPath_, text, deadline);
    }

    // Waits until the process ends or the deadline passes (then kills it).
    Run Wait(std::chrono::milliseconds deadline) {
        Run run;
        const auto until = std::chrono::steady_clock::now() + deadline;
        int status = 0;
        while (true) {
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) break;
            if (std::chrono::steady_clock::now() > until) {
                run.timedOut = true;
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        reaped_ = true;
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
        run.out = ReadFile(outPath_);
        run.err = ReadFile(errPath_);
        return run;
    }

  private:
    static bool WaitForText(const std::filesystem::path& file, std::string_view text,
                            std::chrono::milliseconds deadline) {
        const auto until = std::chrono::steady_clock::now() + deadline;
        while (ReadFile(file).find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    pid_t pid_ = -1;
    bool reaped_ = false;
    std::filesystem::path outPath_;
    std::filesystem::path errPath_;
};

}  // namespace e2e
