// The machine's physical memory, read for the low-memory guard of a drawing run, and the guard
// itself: the test before each step configuration, the one question per run and the abort.
#pragma once

/// Total (read once) and available physical memory of the machine, in bytes.
class dnProcessMemoryProbe {
public:
    dnProcessMemoryProbe();

    /// The available physical memory now; the system call's success (0 leaves `available` alone).
    int GetAvailablePhysicalMemory(double& available) const;
    double GetTotalPhysicalMemory() const { return m_totalPhysical; }

private:
    double m_totalPhysical = 0.0;
};

/// Memory is low when the factor (a fraction) is strictly greater than the available share of
/// the total. A machine that reports no total is never low.
bool dnIsMemoryLow(double factor, double available, double total);

/// The low-memory state of one drawing run.
class dnBendSeqMemoryGuard {
public:
    /// `memoryFactorPercent` as the setting "Memory Factor" holds it (10 for 10 %).
    explicit dnBendSeqMemoryGuard(int memoryFactorPercent);

    enum Decision {
        kGoOn,    ///< memory is not low
        kRelease, ///< memory is low and the documents are to be saved, closed and reopened
        kAbort,   ///< the run must stop (the abort flag is set)
    };

    /// Reads the available memory; when it is low, a silent run aborts, an interactive run asks
    /// once (OK releases, Cancel aborts) and releases without asking afterwards. A release sets
    /// the memory-was-low flag.
    Decision BeforeStep(bool silent);
    /// Reads the available memory again after a release; when it is still low, tells the user
    /// (unless silent), sets the abort flag and answers false.
    bool AfterRelease(bool silent);

    double GetMemoryFactor() const { return m_memoryFactor; }
    double GetAvailableMemory() const { return m_availableMemory; }
    int AskedOnce() const { return m_askedOnce; }
    int MemoryWasLow() const { return m_memoryWasLow; }
    int ShouldAbort() const { return m_abort; }
    /// Ends the run from outside the guard's own test (a reopen that gave no document).
    void SetAbort() { m_abort = 1; }

private:
    bool IsLowNow();

    dnProcessMemoryProbe m_probe;
    double m_memoryFactor;
    double m_availableMemory = 0.0;
    int m_askedOnce = 0;
    int m_memoryWasLow = 0;
    int m_abort = 0;
};
