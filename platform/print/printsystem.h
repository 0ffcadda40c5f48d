// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// What the printing code asks of the print system (CUPS). The module
// modules/print.so implements it; the program loads that module the first
// time it prints or counts printers.
namespace platform
{

// A failure of printing: the print system's status number and a description
// of what happened (the print system's own where it gives one).
struct PrintError {
    int number;
    QString description;
};

// The print system's status numbers that this side reports itself.
namespace PrintStatus
{
// The print system cannot read (here: this side cannot write) a document.
constexpr int DocumentAccessError = 0x0412;
// The print system's answer cannot be read.
constexpr int InternalError = 0x0500;
// No print system answers.
constexpr int ServiceUnavailable = 0x0502;
} // namespace PrintStatus

struct PrintDestination {
    QByteArray uri;      // where its jobs go
    bool letter = false; // its paper is US Letter rather than A4
};

// Every request gives up five seconds after it began, whatever the print
// system does; a print system that is not running, does not answer, closes
// the connection, answers what cannot be read or has no default destination
// is each reported as such. The calls may come from any thread.
class PrintSystem
{
public:
    // How many destinations there are; 0 when there are none or the print
    // system cannot be reached or does not answer.
    virtual int destinationCount() const = 0;
    // The default destination, freshly asked: the user's own choice (LPDEST,
    // PRINTER, lpoptions) or the print system's default; nothing, and
    // *failure, when there is none or the print system fails.
    virtual std::optional<PrintDestination> defaultDestination(PrintError *failure) const = 0;
    // Sends the PDF file at path to the destination as one job; false, and
    // *failure, when the print system does not take it or its answer does
    // not come back whole (then the failure says when the job may still
    // print). A job taken is taken, with or without a job number.
    virtual bool submit(const PrintDestination &destination, const QByteArray &path,
                        PrintError *failure) const = 0;

protected:
    ~PrintSystem() = default;
};

// The print system, loaded on first use; nullptr, and *failure, when its
// module cannot be loaded.
const PrintSystem *printSystem(PrintError *failure);

} // namespace platform
