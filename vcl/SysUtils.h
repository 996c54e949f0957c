#pragma once

#include "vcl/System.h"

#include <exception>

// The platform's exception family. Everything the program raises is an
// Exception; the message loop and the entry's guard show its Message. It
// is a standard exception too, so that code which knows only those still
// finds the message.
class Exception : public std::exception {
public:
    explicit Exception(const AnsiString& Msg) : Message(Msg) {}

    const char* what() const noexcept override { return Message.c_str(); }

    AnsiString Message;
};

// The silent exception: it unwinds like any other, but nobody shows it.
class EAbort : public Exception {
public:
    using Exception::Exception;
};

// Floating-point faults, raised where the platform's processor setting
// (division by zero and invalid operation unmasked) would have trapped.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};
