#pragma once
// A taker of a run's rows as the run finds them. With one, the result list
// holds only the rows found since the last hand-over, so the run's memory
// does not grow with its result: the headless runner writes them out as it
// goes.

class TLogDataList;

class IRowSink {
 public:
  virtual ~IRowSink() = default;
  // Takes rows 0 to list.Count() - 1, which the run then removes.
  virtual void TakeRows(const TLogDataList& list) = 0;
};
