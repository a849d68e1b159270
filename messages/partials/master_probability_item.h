// Hand-written members of master ProbabilityItem (included inside the class body).

 public:
  bool IsRewardNone() const { return !Reward(); }
  // Whether the drop's annotation is shown; set by the stage's drop list. Not part of the
  // message (never parsed, written, copied, compared or hashed).
  bool IsVisibleAnnotation() const { return _isVisibleAnnotation; }
  void SetIsVisibleAnnotation(bool value) { _isVisibleAnnotation = value; }

 private:
  bool _isVisibleAnnotation = false;

 public:
