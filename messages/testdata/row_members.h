// Hand-written members of the test row: never copied, compared or written.
 public:
  int32_t cache = 0;
