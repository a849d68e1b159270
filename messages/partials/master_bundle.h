// Hand-written members of kavro.api.types.master.Bundle (included inside the class body).

 public:
  // The download size in whole megabytes on this platform.
  int32_t Size() const { return AndroidSize(); }
