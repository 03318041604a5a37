#pragma once
// A box that opens in one of several kinds says which, for the trace of `--trace`.
class BoxKind {
  public:
    virtual ~BoxKind() = default;
    virtual int boxKind() const = 0;
};
